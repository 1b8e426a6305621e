// Runs in chromium: the main window's state over a generated catalogue, timing how long the derived
// lists take to follow one keystroke in the search box.
import { create_main_state, create_root_state } from "../ui/src/app/state";
import type { InstalledApp } from "../ui/src/services/records";

const WORDS = [
  "visual", "studio", "code", "steam", "chrome", "office", "driver", "runtime", "python", "node",
  "photo", "editor", "music", "player", "cloud", "sync", "backup", "game", "launcher", "studio",
  "zip", "viewer", "notes", "terminal", "git", "docker", "update", "nvidia", "redistributable", "tool",
];
const PUBLISHERS = ["Microsoft Corporation", "Valve", "Google LLC", "Adobe Inc.", "JetBrains s.r.o.", "", "Ünïcode GmbH"];

/** A deterministic catalogue: names of two or three words, a third of them without a publisher. */
export function generated_catalogue(count: number): InstalledApp[] {
  let seed = 12345;
  const next = (n: number) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const apps: InstalledApp[] = [];
  for (let i = 0; i < count; i += 1) {
    const words = Array.from({ length: 2 + next(2) }, () => WORDS[next(WORDS.length)]);
    const name = words.map((w) => w[0].toUpperCase() + w.slice(1)).join(" ") + ` ${i}`;
    apps.push({
      key: `HKLM\\Software\\Uninstall\\app-${i}`,
      name,
      version: `${next(20)}.${next(10)}.${next(1000)}`,
      publisher: next(3) === 0 ? undefined : PUBLISHERS[next(PUBLISHERS.length)],
      install_date: `20${10 + next(15)}0${1 + next(9)}1${next(9)}`,
      install_location: `C:\\Program Files\\${words.join(" ")}`,
      can_execute: next(5) !== 0,
      uninstall_diagnostic: { can_uninstall: true },
      disk_size: next(4) === 0 ? undefined : next(2 ** 31),
      launchers: [],
    });
  }
  return apps.sort((a, b) => (a.name.toLowerCase() < b.name.toLowerCase() ? -1 : 1));
}

/** Typing each text letter by letter, then deleting it again: one sample per keystroke. */
function keystrokes(texts: string[]): string[] {
  const queries: string[] = [];
  for (const text of texts) {
    for (let n = 1; n <= text.length; n += 1) queries.push(text.slice(0, n));
    for (let n = text.length - 1; n >= 0; n -= 1) queries.push(text.slice(0, n));
  }
  return queries;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export function run(count: number, group_by: string, sort_by: string) {
  const root = create_root_state(() => null);
  const state = create_main_state(root, {
    get_installed_apps: async () => [],
    get_all_app_analytics: async () => new Map(),
    calculate_app_size: async () => undefined,
  });
  root.set_installed_apps(generated_catalogue(count));
  state.set_group_by(group_by);
  state.set_sort_by(sort_by);
  const queries = keystrokes(["visual studio", "java", "chrome 12", "ms", "ünï"]);
  for (const query of queries.slice(0, 20)) {
    state.set_search_query(query);
    state.grouped_apps();
  }
  const samples: number[] = [];
  for (let round = 0; round < 5; round += 1) {
    for (const query of queries) {
      const start = performance.now();
      state.set_search_query(query);
      state.grouped_apps();
      samples.push(performance.now() - start);
    }
  }
  return {
    records: count,
    group_by,
    sort_by,
    keystrokes: samples.length,
    median_ms: median(samples),
    p90_ms: [...samples].sort((a, b) => a - b)[Math.floor(samples.length * 0.9)],
    groups_at_end: state.grouped_apps().length,
  };
}

(window as unknown as { run_benchmark: typeof run }).run_benchmark = run;
