// Runs in chromium: the launcher's store over a generated catalogue with a full recent list, timing
// how long its five results take to follow one keystroke in the search box.
import { read_installed_apps } from "../ui/src/services/records";
import { create_launcher_store } from "../ui/src/app/stores/launcher";
import { create_recents_store } from "../ui/src/app/stores/recents";
import { generated_catalogue, keystrokes, median, percentile, TYPED } from "./ui_filter_catalogue.mjs";

function summary(measure: string, count: number, samples: number[]) {
  return {
    measure,
    records: count,
    keystrokes: samples.length,
    mean_ms: samples.reduce((sum, value) => sum + value, 0) / samples.length,
    median_ms: median(samples),
    p90_ms: percentile(samples, 0.9),
  };
}

export function run(count: number) {
  const read = read_installed_apps(generated_catalogue(count));
  if (!read.ok) throw new Error(read.error);
  const apps = read.value;
  // Twenty recent keys spread over the catalogue, as after a few weeks of use.
  const recent = apps.filter((_, index) => index % Math.floor(count / 20) === 7).slice(0, 20).map((app) => app.key);
  const stored = new Map([["recents_history", recent.join("|")]]);
  const storage = () => ({ getItem: (key: string) => stored.get(key) ?? null, setItem: (key: string, value: string) => void stored.set(key, value) });
  const launcher = create_launcher_store(create_recents_store(storage));

  // The page's load: the catalogue arrives and the empty box shows its five results.
  const load_start = performance.now();
  launcher.set_installed_apps(apps);
  launcher.launcher_results();
  const first_results_ms = performance.now() - load_start;

  const queries: string[] = keystrokes(TYPED);
  const typed: number[] = [];
  const emptied: number[] = [];
  for (let round = 0; round < 6; round += 1) {
    for (const query of queries) {
      const start = performance.now();
      launcher.set_launcher_query(query);
      launcher.launcher_results();
      const elapsed = performance.now() - start;
      if (round > 0) (query === "" ? emptied : typed).push(elapsed);
    }
  }
  return [
    { measure: "launcher_results at page load (empty box, no search terms cached yet)", records: count, ms: first_results_ms },
    summary("launcher_results after a keystroke that leaves text in the box", count, typed),
    summary("launcher_results after the keystroke that empties the box (recent order)", count, emptied),
  ];
}

(window as unknown as { run_launcher_benchmark: typeof run }).run_launcher_benchmark = run;
