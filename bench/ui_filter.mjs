// Benchmark, not a test: in chromium, with 5,000 generated catalogue records, the median time for the
// main window's filtered and grouped lists to follow one keystroke in the search box.
// Usage: node bench/ui_filter.mjs   (prints one JSON line per configuration)
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const ui = join(here, "..", "ui");
const { build } = await import(pathToFileURL(join(ui, "node_modules", "vite", "dist", "node", "index.js")).href);
const { launch_chromium } = await import(pathToFileURL(join(ui, "tests", "browser", "harness.mjs")).href);
const { serve_bundle } = await import(pathToFileURL(join(ui, "tests", "browser", "static_server.mjs")).href);

const out = await mkdtemp(join(tmpdir(), "vantrel-bench-ui-"));
// The interface's own configuration, so the benchmark runs the same Solid build the product ships.
await build({
  configFile: join(ui, "vite.config.ts"),
  root: here,
  logLevel: "warn",
  build: { outDir: out, emptyOutDir: true, rollupOptions: { input: join(here, "ui_filter.html") } },
});

const server = await serve_bundle(out);
const browser = await launch_chromium();
try {
  const page = await browser.newPage();
  await page.goto(server.url.replace("index.html", "ui_filter.html"));
  await page.waitForFunction(() => typeof window.run_benchmark === "function");
  for (const [group_by, sort_by] of [
    ["alphabet", "name_asc"],
    ["type", "name_asc"],
    ["company", "size_desc"],
    ["none", "name_asc"],
  ]) {
    const result = await page.evaluate(([g, s]) => window.run_benchmark(5000, g, s), [group_by, sort_by]);
    console.log(JSON.stringify(result));
  }
} finally {
  await browser.close();
  await server.close();
  await rm(out, { recursive: true, force: true });
}
