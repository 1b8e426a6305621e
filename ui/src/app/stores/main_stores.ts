// The main window's stores, one per feature, created together when the main view is chosen.
import { create_catalogue_store, type CatalogueClient, type CatalogueStore } from "./catalogue";
import { create_filters_store, type FiltersStore } from "./filters";
import { create_notices_store, type NoticesStore } from "./notices";
import type { RecentsStore } from "./recents";
import { create_selection_store, type SelectionStore } from "./selection";
import { create_settings_store, type SettingsStore } from "./settings";
import { create_uninstall_store, type UninstallStore } from "./uninstall";

export interface MainStores {
  recents: RecentsStore;
  catalogue: CatalogueStore;
  filters: FiltersStore;
  selection: SelectionStore;
  notices: NoticesStore;
  settings: SettingsStore;
  uninstall: UninstallStore;
}

export function create_main_stores(recents: RecentsStore, client?: CatalogueClient): MainStores {
  const catalogue = create_catalogue_store(client);
  const selection = create_selection_store();
  return {
    recents,
    catalogue,
    filters: create_filters_store(catalogue.installed_apps),
    selection,
    notices: create_notices_store(),
    settings: create_settings_store(selection),
    uninstall: create_uninstall_store(),
  };
}
