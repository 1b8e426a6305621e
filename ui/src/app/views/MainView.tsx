import { onMount, Show } from "solid-js";
import { drawer_actions } from "../actions/drawer_actions";
import { start_selection_poll } from "../actions/selection_poll";
import { watch_diagnostics } from "../actions/settings_actions";
import { AppsPage } from "../components/AppsPage";
import { DetailsDrawer } from "../components/DetailsDrawer";
import { LeftoversDialog } from "../components/LeftoversDialog";
import { SettingsPage } from "../components/SettingsPage";
import { Sidebar } from "../components/Sidebar";
import { StylesheetLink } from "../components/StylesheetLink";
import type { MainStores } from "../stores/main_stores";

/** The main window: sidebar, the apps or settings page, the details drawer and the leftovers dialog. */
export function MainView(props: { stores: MainStores }) {
  const stores = props.stores;
  const { recents, catalogue, filters, selection, notices, settings, uninstall } = stores;
  const actions = drawer_actions(stores);
  start_selection_poll(selection, catalogue);
  watch_diagnostics(settings);
  onMount(() => void catalogue.load_apps());
  return (
    <>
      <StylesheetLink />
      <div class="app-container">
        <Sidebar filters={filters} catalogue={catalogue} recents={recents} selection={selection} settings={settings} />
        <div class="main-content">
          <Show
            when={settings.show_settings()}
            fallback={<AppsPage catalogue={catalogue} filters={filters} notices={notices} selection={selection} />}
          >
            <SettingsPage settings={settings} notices={notices} />
          </Show>
        </div>
        <Show when={selection.selected_app()}>
          {(app) => <DetailsDrawer app={app()} selection={selection} uninstall={uninstall} actions={actions} />}
        </Show>
        <Show when={uninstall.leftovers()}>
          {(leftovers) => <LeftoversDialog leftovers={leftovers()} notices={notices} uninstall={uninstall} />}
        </Show>
      </div>
    </>
  );
}
