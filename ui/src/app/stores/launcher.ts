// The launcher window's own state: its catalogue (loaded once per page), the query and the
// highlighted row, and the five results derived from them and the recent list.
import { createMemo, createSignal, type Accessor, type Setter } from "solid-js";
import * as commands from "../../services/commands";
import type { InstalledApp } from "../../services/records";
import { launcher_results } from "../logic/launcher_results";
import type { RecentsStore } from "./recents";

export interface LauncherStore {
  installed_apps: Accessor<InstalledApp[]>;
  set_installed_apps: Setter<InstalledApp[]>;
  load_apps(): Promise<void>;
  launcher_query: Accessor<string>;
  /** Every write of the query highlights the first row again. */
  set_launcher_query(query: string): void;
  launcher_selected: Accessor<number>;
  set_launcher_selected: Setter<number>;
  launcher_results: Accessor<InstalledApp[]>;
}

export function create_launcher_store(recents: Pick<RecentsStore, "recents">): LauncherStore {
  const [installed_apps, set_installed_apps] = createSignal<InstalledApp[]>([]);
  const [launcher_query, set_query] = createSignal("");
  const [launcher_selected, set_launcher_selected] = createSignal(0);
  const results = createMemo(() => launcher_results(installed_apps(), launcher_query(), recents.recents()));
  return {
    installed_apps,
    set_installed_apps,
    async load_apps() {
      set_installed_apps(await commands.get_installed_apps());
    },
    launcher_query,
    set_launcher_query(query) {
      set_query(query);
      set_launcher_selected(0);
    },
    launcher_selected,
    set_launcher_selected,
    launcher_results: results,
  };
}
