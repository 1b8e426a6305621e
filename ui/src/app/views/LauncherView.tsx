import { For, onMount, Show } from "solid-js";
import * as commands from "../../services/commands";
import type { InstalledApp } from "../../services/records";
import { launcher_key_action, run_launcher_action, type LauncherAction } from "../actions/launcher_actions";
import { LauncherRow } from "../components/LauncherRow";
import { StylesheetLink } from "../components/StylesheetLink";
import { create_launcher_store } from "../stores/launcher";
import type { RecentsStore } from "../stores/recents";

/** The launcher window: a search box over the launchable applications, driven by the keyboard. */
export function LauncherView(props: { recents: RecentsStore }) {
  const recents = props.recents;
  const launcher = create_launcher_store(recents);
  onMount(() => void launcher.load_apps());

  const act = (action: LauncherAction, app: InstalledApp | undefined) => {
    if (app !== undefined) void run_launcher_action(action, app, { launcher, recents });
  };

  function on_launcher_key(event: KeyboardEvent) {
    const what = launcher_key_action(event);
    if (what === undefined) return;
    if (what === "hide") {
      void commands.hide_launcher();
      return;
    }
    const results = launcher.launcher_results();
    if (results.length === 0) return;
    const selected = launcher.launcher_selected();
    if (what === "down") launcher.set_launcher_selected((selected + 1) % results.length);
    else if (what === "up") launcher.set_launcher_selected((results.length + selected - 1) % results.length);
    else act(what, results[selected]);
  }

  return (
    <>
      <StylesheetLink />
      <div class="launcher-container" onKeyDown={on_launcher_key}>
        <div class="launcher-search-box">
          <span class="launcher-search-icon">🔍</span>
          <input
            class="launcher-input"
            type="text"
            placeholder="Type app name to launch..."
            autofocus
            value={launcher.launcher_query()}
            onInput={(event) => launcher.set_launcher_query(event.currentTarget.value)}
          />
        </div>
        <Show
          when={launcher.launcher_results().length > 0}
          fallback={<div class="launcher-empty">No executable apps found.</div>}
        >
          <div class="launcher-results-list">
            <For each={launcher.launcher_results()}>
              {(app, index) => (
                <LauncherRow
                  app={app}
                  active={index() === launcher.launcher_selected()}
                  on_hover={() => launcher.set_launcher_selected(index())}
                  on_action={(action) => act(action, app)}
                />
              )}
            </For>
          </div>
        </Show>
      </div>
    </>
  );
}
