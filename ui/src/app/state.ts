// Root state of the interface: signals for what the views write, memos for what they derive, and the
// catalogue tasks of the main window.
import { createMemo, createSignal, type Accessor, type Setter } from "solid-js";
import * as commands from "../services/commands";
import type { AppAnalytics, InstalledApp, SystemDiagnostics } from "../services/records";
import { grouped_apps as group_catalogue } from "./logic/categories";
import { filtered_apps as filter_catalogue } from "./logic/filter";
import { add_recent, load_recents, remove_recent, type RecentsStorage } from "./logic/recents";
import { trim_white_space } from "./logic/text";
import { choose_view } from "../view";

/** The three commands the main window's catalogue tasks need; tests pass their own. */
export interface CatalogueClient {
  get_installed_apps(): Promise<InstalledApp[]>;
  get_all_app_analytics(): Promise<Map<string, AppAnalytics>>;
  calculate_app_size(appKey: string, installLocation: string): Promise<number | undefined>;
}

export const host_catalogue_client: CatalogueClient = {
  get_installed_apps: commands.get_installed_apps,
  get_all_app_analytics: commands.get_all_app_analytics,
  calculate_app_size: commands.calculate_app_size,
};

export type Group = ReturnType<typeof group_catalogue>[number];
export type Leftovers = { app_name: string; paths: string[] };

/** State shared by both views of a page. */
export interface RootState {
  installed_apps: Accessor<InstalledApp[]>;
  set_installed_apps: Setter<InstalledApp[]>;
  recents: Accessor<string[]>;
  is_launcher: boolean;
  add_recent(key: string): void;
  remove_recent(key: string): void;
}

export function create_root_state(storage?: RecentsStorage): RootState {
  const [installed_apps, set_installed_apps] = createSignal<InstalledApp[]>([]);
  const [recents, set_recents] = createSignal<string[]>(load_recents(storage));
  return {
    installed_apps,
    set_installed_apps,
    recents,
    is_launcher: choose_view(),
    add_recent: (key) => set_recents(add_recent(recents(), key, storage)),
    remove_recent: (key) => set_recents(remove_recent(recents(), key, storage)),
  };
}

/** State that exists only in the main window, with its derived lists and tasks. */
export function create_main_state(root: RootState, client: CatalogueClient = host_catalogue_client) {
  const { installed_apps, set_installed_apps } = root;
  const [loading, set_loading] = createSignal(true);
  const [search_query, set_search_query] = createSignal("");
  const [sort_by, set_sort_by] = createSignal("name_asc");
  const [group_by, set_group_by] = createSignal("alphabet");
  const [launchable_only, set_launchable_only] = createSignal(true);
  const [selected_app, set_selected_app] = createSignal<InstalledApp | undefined>(undefined);
  const [error_message, set_error_message] = createSignal<string | undefined>(undefined);
  const [success_message, set_success_message] = createSignal<string | undefined>(undefined);
  const [is_running, set_is_running] = createSignal(false);
  const [show_settings, set_show_settings] = createSignal(false);
  const [diagnostics, set_diagnostics] = createSignal<SystemDiagnostics>(commands.empty_diagnostics());
  const [update_status, set_update_status] = createSignal("idle");
  const [analytics, set_analytics] = createSignal<Map<string, AppAnalytics>>(new Map());
  const [hide_system, set_hide_system] = createSignal(true);
  const [uninstalling_key, set_uninstalling_key] = createSignal<string | undefined>(undefined);
  const [leftovers, set_leftovers] = createSignal<Leftovers | undefined>(undefined);

  const filtered_apps = createMemo(() =>
    filter_catalogue({
      installed_apps: installed_apps(),
      search_query: search_query(),
      launchable_only: launchable_only(),
      hide_system: hide_system(),
      sort_by: sort_by(),
    }),
  );
  const grouped_apps = createMemo(() => group_catalogue(filtered_apps(), group_by()));

  async function load_apps(): Promise<void> {
    const apps = await answer_or(() => client.get_installed_apps(), [] as InstalledApp[]);
    set_installed_apps(apps);
    set_analytics(await answer_or(() => client.get_all_app_analytics(), new Map<string, AppAnalytics>()));
    set_loading(false);
    void size_task([...apps]);
  }

  function reload_apps(): Promise<void> {
    set_loading(true);
    return load_apps();
  }

  // One size request at a time; each answer lands by key in whatever list is current by then.
  async function size_task(apps: readonly InstalledApp[]): Promise<void> {
    const work: [string, string][] = [];
    for (const app of apps) {
      const folder = app.install_location;
      if (typeof folder === "string" && trim_white_space(folder) !== "") work.push([app.key, folder]);
    }
    for (const [key, folder] of work) {
      const size = await answer_or(() => client.calculate_app_size(key, folder), undefined);
      if (!is_byte_count(size)) continue;
      const current = installed_apps();
      const index = current.findIndex((app) => app.key === key);
      if (index < 0) continue;
      const copy = current.slice();
      copy[index] = { ...copy[index], disk_size: size };
      set_installed_apps(copy);
    }
  }

  function toggle_settings(): void {
    if (show_settings()) {
      set_show_settings(false);
    } else {
      set_show_settings(true);
      set_selected_app(undefined);
    }
  }

  /** A fresh copy every time, so that selecting the same application again still counts as a write. */
  function select_app(app: InstalledApp): void {
    set_selected_app({ ...app });
  }

  return {
    root,
    installed_apps,
    recents: root.recents,
    loading,
    search_query,
    set_search_query,
    sort_by,
    set_sort_by,
    group_by,
    set_group_by,
    launchable_only,
    set_launchable_only,
    selected_app,
    set_selected_app,
    error_message,
    set_error_message,
    success_message,
    set_success_message,
    is_running,
    set_is_running,
    show_settings,
    set_show_settings,
    diagnostics,
    set_diagnostics,
    update_status,
    set_update_status,
    analytics,
    set_analytics,
    hide_system,
    set_hide_system,
    uninstalling_key,
    set_uninstalling_key,
    leftovers,
    set_leftovers,
    filtered_apps,
    grouped_apps,
    load_apps,
    reload_apps,
    size_task,
    toggle_settings,
    select_app,
  };
}

export type MainState = ReturnType<typeof create_main_state>;

function is_byte_count(value: unknown): value is number {
  return typeof value === "number" && Number.isSafeInteger(value) && value >= 0;
}

// The command client never fails its caller; this keeps a view alive even if a client does.
async function answer_or<T>(call: () => Promise<T>, fallback: T): Promise<T> {
  try {
    return await call();
  } catch (error) {
    console.error("catalogue task: command failed", error);
    return fallback;
  }
}
