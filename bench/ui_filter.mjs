// Benchmark, not a test: in chromium, with 5,000 generated catalogue records, the median time for the
// main window's filtered and grouped lists to follow one keystroke in the search box; then, for
// comparison, the whole keystroke in the real page (input event, lists, cards on screen, layout).
// Usage: node bench/ui_filter.mjs   (prints one JSON line per configuration)
import { rm } from "node:fs/promises";
import { join } from "node:path";
import { bundle, here, install_fake_host, launch_chromium, local_only, serve_bundle, ui } from "./ui_bundle.mjs";
import { generated_catalogue, keystrokes, median, percentile, TYPED } from "./ui_filter_catalogue.mjs";

const RECORDS = 5000;

async function state_only(browser) {
  const out = await bundle(here, join(here, "ui_filter.html"));
  const server = await serve_bundle(out);
  try {
    const page = await browser.newPage();
    await page.goto(server.url.replace("index.html", "ui_filter.html"));
    await page.waitForFunction(() => typeof window.run_benchmark === "function");
    for (const [group_by, sort_by] of [["alphabet", "name_asc"], ["type", "name_asc"], ["company", "size_desc"], ["none", "name_asc"]]) {
      console.log(JSON.stringify(await page.evaluate(([g, s, n]) => window.run_benchmark(n, g, s), [group_by, sort_by, RECORDS])));
    }
  } finally {
    await server.close();
    await rm(out, { recursive: true, force: true });
  }
}

async function whole_keystroke(browser) {
  const out = await bundle(ui);
  const server = await serve_bundle(out);
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await local_only(page);
    await page.addInitScript(install_fake_host, { apps: generated_catalogue(RECORDS), hold: ["calculate_app_size"] });
    await page.goto(server.url);
    await page.locator(".app-card").first().waitFor({ timeout: 60000 });
    const samples = await page.evaluate((queries) => {
      const input = document.querySelector(".search-input");
      const times = [];
      for (const query of queries) {
        const start = performance.now();
        input.value = query;
        input.dispatchEvent(new Event("input", { bubbles: true }));
        void document.body.offsetHeight;
        times.push(performance.now() - start);
      }
      return times;
    }, keystrokes(TYPED));
    console.log(JSON.stringify({
      measure: "input event to laid-out cards",
      records: RECORDS,
      group_by: "alphabet",
      sort_by: "name_asc",
      keystrokes: samples.length,
      median_ms: median(samples),
      p90_ms: percentile(samples, 0.9),
    }));
  } finally {
    await server.close();
    await rm(out, { recursive: true, force: true });
  }
}

const browser = await launch_chromium();
try {
  await state_only(browser);
  await whole_keystroke(browser);
} finally {
  await browser.close();
}
