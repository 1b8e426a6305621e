import { For, Show } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { CatalogueStore } from "../stores/catalogue";
import type { RecentsStore } from "../stores/recents";
import type { SelectionStore } from "../stores/selection";
import { AppAvatar } from "./AppAvatar";

/** "Recent Actions": one item per recent key whose application is in the catalogue. */
export function RecentsPanel(props: {
  recents: Pick<RecentsStore, "recents" | "remove_recent">;
  catalogue: Pick<CatalogueStore, "installed_apps">;
  selection: Pick<SelectionStore, "selected_app" | "select_app">;
}) {
  const { recents, catalogue, selection } = props;
  const record_of = (key: string): InstalledApp | undefined => catalogue.installed_apps().find((app) => app.key === key);
  return (
    <Show when={recents.recents().length > 0}>
      <div class="recents-panel">
        <span class="filter-label">Recent Actions</span>
        <div class="recents-list">
          <For each={recents.recents()}>
            {(key) => (
              <Show when={record_of(key)}>
                {(app) => (
                  <div
                    class={selection.selected_app()?.key === key ? "recent-item selected" : "recent-item"}
                    onClick={() => selection.select_app(app())}
                  >
                    <AppAvatar class="recent-avatar" app={app()} />
                    <span class="recent-name">{app().name}</span>
                    <button
                      class="btn-remove-recent"
                      onClick={(event) => {
                        event.stopPropagation();
                        recents.remove_recent(key);
                      }}
                    >
                      ×
                    </button>
                  </div>
                )}
              </Show>
            )}
          </For>
        </div>
      </div>
    </Show>
  );
}
