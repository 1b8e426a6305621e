import { onMount, Show } from "solid-js";
import { AppsPage } from "../components/AppsPage";
import { Sidebar } from "../components/Sidebar";
import { StylesheetLink } from "../components/StylesheetLink";
import type { MainState } from "../state";

/**
 * The main window. The settings page, the details drawer and the leftovers dialog fill the slots
 * marked below; until then those slots stay empty.
 */
export function MainView(props: { state: MainState }) {
  const state = props.state;
  onMount(() => void state.load_apps());
  return (
    <>
      <StylesheetLink />
      <div class="app-container">
        <Sidebar state={state} />
        <div class="main-content">
          {/* settings page slot: shown instead of the apps page while show_settings is true */}
          <Show when={!state.show_settings()}>
            <AppsPage state={state} />
          </Show>
        </div>
        {/* details drawer slot (while selected_app is present), leftovers dialog slot (while leftovers is present) */}
      </div>
    </>
  );
}
