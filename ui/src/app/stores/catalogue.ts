// The main window's catalogue: the list the host sent, its usage figures, and the load, reload and
// size tasks that fill them.
import { createSignal, type Accessor, type Setter } from "solid-js";
import * as commands from "../../services/commands";
import type { AppAnalytics, InstalledApp } from "../../services/records";
import { trim_white_space } from "../logic/text";

/** The three commands the catalogue tasks need; tests pass their own. */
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

/** The shortest time between two list changes made by the size task: one frame of the screen. */
export const SIZE_LANDING_MS = 16;

export interface CatalogueStore {
  installed_apps: Accessor<InstalledApp[]>;
  set_installed_apps: Setter<InstalledApp[]>;
  loading: Accessor<boolean>;
  analytics: Accessor<Map<string, AppAnalytics>>;
  set_analytics: Setter<Map<string, AppAnalytics>>;
  load_apps(): Promise<void>;
  reload_apps(): Promise<void>;
  size_task(apps: readonly InstalledApp[]): Promise<void>;
}

export function create_catalogue_store(client: CatalogueClient = host_catalogue_client): CatalogueStore {
  const [installed_apps, set_installed_apps] = createSignal<InstalledApp[]>([]);
  const [loading, set_loading] = createSignal(true);
  const [analytics, set_analytics] = createSignal<Map<string, AppAnalytics>>(new Map());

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
    const landing = size_landing();
    for (const [key, folder] of work) {
      const size = await answer_or(() => client.calculate_app_size(key, folder), undefined);
      if (is_byte_count(size)) landing.add(key, size);
    }
    landing.land();
  }

  // Sizes that come in quick succession land together, one list change per frame at most (a screen
  // shows no more): each change passes over the whole list and lays its grid out again, which for a
  // thousand quick answers kept the page busy for ten seconds. A size after a pause lands at once.
  function size_landing() {
    const waiting = new Map<string, number>();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let landed_at = -Infinity;
    function land(): void {
      clearTimeout(timer);
      timer = undefined;
      landed_at = Date.now();
      if (waiting.size === 0) return;
      const current = installed_apps();
      let copy: InstalledApp[] | undefined;
      for (const [key, size] of waiting) {
        const index = current.findIndex((app) => app.key === key);
        if (index < 0) continue;
        copy ??= current.slice();
        copy[index] = { ...copy[index], disk_size: size };
      }
      waiting.clear();
      if (copy) set_installed_apps(copy);
    }
    function add(key: string, size: number): void {
      waiting.set(key, size);
      const since = Date.now() - landed_at;
      if (since >= SIZE_LANDING_MS) land();
      else timer ??= setTimeout(land, SIZE_LANDING_MS - since);
    }
    return { add, land };
  }

  return { installed_apps, set_installed_apps, loading, analytics, set_analytics, load_apps, reload_apps, size_task };
}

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
