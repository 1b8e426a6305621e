import { For, Show } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { MainState } from "../state";
import { AppAvatar } from "./AppAvatar";

/** "Recent Actions": one item per recent key whose application is in the catalogue. */
export function RecentsPanel(props: { state: MainState }) {
  const state = props.state;
  const record_of = (key: string): InstalledApp | undefined => state.installed_apps().find((app) => app.key === key);
  return (
    <Show when={state.recents().length > 0}>
      <div class="recents-panel">
        <span class="filter-label">Recent Actions</span>
        <div class="recents-list">
          <For each={state.recents()}>
            {(key) => (
              <Show when={record_of(key)}>
                {(app) => (
                  <div
                    class={state.selected_app()?.key === key ? "recent-item selected" : "recent-item"}
                    onClick={() => state.select_app(app())}
                  >
                    <AppAvatar class="recent-avatar" app={app()} />
                    <span class="recent-name">{app().name}</span>
                    <button
                      class="btn-remove-recent"
                      onClick={(event) => {
                        event.stopPropagation();
                        state.root.remove_recent(key);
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
