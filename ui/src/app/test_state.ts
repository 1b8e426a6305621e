import { createRoot } from "solid-js";
import type { InstalledApp } from "../services/records";
import { create_main_stores, type MainStores } from "./stores/main_stores";
import { create_recents_store } from "./stores/recents";

/** Browser storage kept in a map, with what was last written. */
export function memory_storage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const store = {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
  };
  return { storage: () => store, items };
}

/** Main-window stores over a catalogue already loaded, with size requests that never answer. */
export function loaded_stores(apps: InstalledApp[], stored: Record<string, string> = {}) {
  const { storage, items } = memory_storage(stored);
  return createRoot((dispose) => {
    const stores: MainStores = create_main_stores(create_recents_store(storage), {
      get_installed_apps: async () => apps,
      get_all_app_analytics: async () => new Map(),
      calculate_app_size: () => new Promise(() => {}),
    });
    return { stores, items, dispose, ready: stores.catalogue.load_apps() };
  });
}
