// Runs in chromium: the main window's filter store over a generated catalogue, timing how long the derived
// lists take to follow one keystroke in the search box.
import { read_installed_apps } from "../ui/src/services/records";
import { create_catalogue_store } from "../ui/src/app/stores/catalogue";
import { create_filters_store } from "../ui/src/app/stores/filters";
import { generated_catalogue, keystrokes, median, percentile, TYPED } from "./ui_filter_catalogue.mjs";

export function run(count: number, group_by: string, sort_by: string) {
  const read = read_installed_apps(generated_catalogue(count));
  if (!read.ok) throw new Error(read.error);
  const catalogue = create_catalogue_store({
    get_installed_apps: async () => [],
    get_all_app_analytics: async () => new Map(),
    calculate_app_size: async () => undefined,
  });
  const state = create_filters_store(catalogue.installed_apps);
  catalogue.set_installed_apps(read.value);
  state.set_group_by(group_by);
  state.set_sort_by(sort_by);
  const queries: string[] = keystrokes(TYPED);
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
    measure: "filtered_apps + grouped_apps",
    records: count,
    group_by,
    sort_by,
    keystrokes: samples.length,
    median_ms: median(samples),
    p90_ms: percentile(samples, 0.9),
  };
}

(window as unknown as { run_benchmark: typeof run }).run_benchmark = run;
