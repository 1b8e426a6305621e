// Benchmark, not a test: in chromium, the built interface over 5,000 generated catalogue records, and
// the time from the keystroke that clears the search to the next painted frame (the same measure as
// bench/list_keystroke.py takes in the product's engine).
// Usage: node bench/ui_keystroke.mjs BUNDLE-FOLDER [ROUNDS]   (prints one JSON line)
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { here, install_fake_host, launch_chromium, local_only, serve_bundle } from "./ui_bundle.mjs";
import { generated_catalogue, median, percentile } from "./ui_filter_catalogue.mjs";

const RECORDS = 5000;
const NARROWING_QUERY = "visual studio";

const bundle = resolve(process.argv[2] ?? join(here, "..", "build", "ui-dist"));
const rounds = Number(process.argv[3] ?? 30);
const server = await serve_bundle(bundle);
const browser = await launch_chromium();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await local_only(page);
  await page.addInitScript(install_fake_host, { apps: generated_catalogue(RECORDS), hold: ["calculate_app_size"] });
  await page.goto(server.url);
  await page.locator(".app-card").first().waitFor({ timeout: 60000 });
  // The same measure as bench/list_keystroke.py takes in the product's engine.
  const rounds_script = readFileSync(join(here, "keystroke_rounds.js"), "utf8");
  const { times, whole, cards } = await page.evaluate(`(${rounds_script})(${rounds}, ${JSON.stringify(NARROWING_QUERY)})`);
  console.log(JSON.stringify({ measure: "clearing keystroke to the next frame", engine: "chromium", records: RECORDS, cards,
    rounds, median_ms: median(times), p99_ms: percentile(times, 0.99), whole_median_ms: median(whole) }));
} finally {
  await browser.close();
  await server.close();
}
