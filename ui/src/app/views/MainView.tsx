import { onMount, Show } from "solid-js";
import { AppsPage } from "../components/AppsPage";
import { Sidebar } from "../components/Sidebar";
import { StylesheetLink } from "../components/StylesheetLink";
import type { MainStores } from "../stores/main_stores";

/**
 * The main window. The settings page, the details drawer and the leftovers dialog fill the slots
 * marked below; until then those slots stay empty.
 */
export function MainView(props: { stores: MainStores }) {
  const { recents, catalogue, filters, selection, notices, settings } = props.stores;
  onMount(() => void catalogue.load_apps());
  return (
    <>
      <StylesheetLink />
      <div class="app-container">
        <Sidebar filters={filters} catalogue={catalogue} recents={recents} selection={selection} settings={settings} />
        <div class="main-content">
          {/* settings page slot: shown instead of the apps page while show_settings is true */}
          <Show when={!settings.show_settings()}>
            <AppsPage catalogue={catalogue} filters={filters} notices={notices} selection={selection} />
          </Show>
        </div>
        {/* details drawer slot (while selected_app is present), leftovers dialog slot (while leftovers is present) */}
      </div>
    </>
  );
}
