import { For, onCleanup, onMount, Show } from "solid-js";
import * as commands from "../../services/commands";
import type { InstalledApp } from "../../services/records";
import { launcher_key_action, run_launcher_action, type LauncherAction } from "../actions/launcher_actions";
import { LauncherRow } from "../components/LauncherRow";
import { StylesheetLink } from "../components/StylesheetLink";
import { create_launcher_store } from "../stores/launcher";
import type { RecentsStore } from "../stores/recents";

// A key press the page leaves unhandled goes back to the window, and a window hidden before it comes
// back (by the key itself, or by Alt+Space while the page lags behind the keyboard) drops it, and the
// first key typed after the next show with it. So the page handles the presses that have no use of
// their own here: the keys the view acts on and a lone modifier (the Alt of Alt+Space).
const MODIFIERS = new Set(["Alt", "Control", "Shift", "Meta"]);

/** The launcher window: a search box over the launchable applications, driven by the keyboard. */
export function LauncherView(props: { recents: RecentsStore }) {
  const recents = props.recents;
  const launcher = create_launcher_store(recents);
  let search_input!: HTMLInputElement;
  // The box holds the focus before the window is shown, so that the first key typed after Alt+Space
  // lands in it: from the start (autofocus waits for the page's first frame, which a hidden window
  // has not drawn), after each action, and whenever the window loses or gets the focus, whatever
  // had it before.
  const take_the_keys = () => search_input.focus();
  onMount(() => {
    take_the_keys();
    void launcher.load_apps();
    window.addEventListener("blur", take_the_keys);
    window.addEventListener("focus", take_the_keys);
  });
  onCleanup(() => {
    window.removeEventListener("blur", take_the_keys);
    window.removeEventListener("focus", take_the_keys);
  });

  const act = (action: LauncherAction, app: InstalledApp | undefined) => {
    if (app !== undefined) void run_launcher_action(action, app, { launcher, recents }).then(take_the_keys);
  };

  function on_launcher_key(event: KeyboardEvent) {
    // Enter on a focused bar button clicks it, and the click runs its own action.
    if (event.key === "Enter" && event.target instanceof HTMLButtonElement) return;
    const what = launcher_key_action(event);
    if (what !== undefined || MODIFIERS.has(event.key)) event.preventDefault();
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
      {/* A press anywhere but in the box leaves the focus in it; the click still happens. */}
      <div
        class="launcher-container"
        onKeyDown={on_launcher_key}
        onMouseDown={(event) => event.target !== search_input && event.preventDefault()}
      >
        <div class="launcher-search-box">
          <span class="launcher-search-icon">🔍</span>
          <input
            ref={search_input}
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
