// Benchmark, not a test: in chromium, with 5,000 generated catalogue records, the median time for the
// main window's filtered and grouped lists to follow one keystroke in the search box; then, for
// comparison, the whole keystroke in the real page (input event, lists, cards on screen, layout).
// Usage: node bench/ui_filter.mjs   (prints one JSON line per configuration)
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { generated_catalogue, keystrokes, median, percentile, TYPED } from "./ui_filter_catalogue.mjs";

const RECORDS = 5000;
const here = dirname(fileURLToPath(import.meta.url));
const ui = join(here, "..", "ui");
const from_ui = (...parts) => import(pathToFileURL(join(ui, ...parts)).href);
const { build } = await from_ui("node_modules", "vite", "dist", "node", "index.js");
const { launch_chromium } = await from_ui("tests", "browser", "harness.mjs");
const { serve_bundle } = await from_ui("tests", "browser", "static_server.mjs");
const { install_fake_host } = await from_ui("tests", "browser", "fake_host.mjs");

// The interface's own configuration, so both runs use the Solid build the product ships.
async function bundle(root, input) {
  const out = await mkdtemp(join(tmpdir(), "vantrel-bench-ui-"));
  await build({
    configFile: join(ui, "vite.config.ts"),
    root,
    logLevel: "warn",
    build: { outDir: out, emptyOutDir: true, ...(input ? { rollupOptions: { input } } : {}) },
  });
  return out;
}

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
    await page.route("**/*", (route) =>
      new URL(route.request().url()).hostname === "127.0.0.1" ? route.continue() : route.abort());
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
