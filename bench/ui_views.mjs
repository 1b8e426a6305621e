// Benchmark, not a test: in chromium, with 5,000 generated catalogue records,
// - the launcher's five results after one keystroke: the store alone, then the real launcher page
//   from the input event to laid-out rows and to the next painted frame;
// - the details drawer in the real main window, from the click on a card to the first frame painted
//   with the drawer in it.
// Usage: node bench/ui_views.mjs   (prints one JSON line per measure; RECORDS=300 for a smaller catalogue)
import { rm } from "node:fs/promises";
import { join } from "node:path";
import { bundle, here, install_fake_host, launch_chromium, local_only, serve_bundle, ui } from "./ui_bundle.mjs";
import { generated_catalogue, keystrokes, median, percentile, TYPED } from "./ui_filter_catalogue.mjs";

const RECORDS = Number(process.env.RECORDS ?? 5000);
const DRAWER_OPENINGS = 40;

const figures = (samples) => ({ samples: samples.length, median_ms: median(samples), p90_ms: percentile(samples, 0.9) });

async function launcher_store(browser) {
  const out = await bundle(here, join(here, "ui_views.html"));
  const server = await serve_bundle(out);
  try {
    const page = await browser.newPage();
    await page.goto(server.url.replace("index.html", "ui_views.html"));
    await page.waitForFunction(() => typeof window.run_launcher_benchmark === "function");
    for (const line of await page.evaluate((n) => window.run_launcher_benchmark(n), RECORDS)) console.log(JSON.stringify(line));
  } finally {
    await server.close();
    await rm(out, { recursive: true, force: true });
  }
}

/** The product's page with the fake host answering from the generated catalogue. */
async function product_page(browser, server, query) {
  const page = await browser.newPage({ viewport: query ? { width: 600, height: 380 } : { width: 1280, height: 800 } });
  await local_only(page);
  await page.addInitScript(install_fake_host, {
    apps: generated_catalogue(RECORDS),
    hold: ["calculate_app_size", "is_app_running"],
  });
  await page.goto(server.url + query);
  return page;
}

// In the page: the time a change takes to be laid out, and to the end of the next frame's paint
// (a task queued from the frame's animation callback runs after that frame is drawn).
const PAINT_HELPERS = `
  window.next_paint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
`;

async function launcher_page(browser, server) {
  const page = await product_page(browser, server, "?view=launcher");
  await page.locator(".launcher-item").first().waitFor({ timeout: 60000 });
  await page.addScriptTag({ content: PAINT_HELPERS });
  const samples = await page.evaluate(async (queries) => {
    const input = document.querySelector(".launcher-input");
    const laid_out = [];
    const painted = [];
    for (const query of queries) {
      await window.next_paint();
      const start = performance.now();
      input.value = query;
      input.dispatchEvent(new Event("input", { bubbles: true }));
      void document.body.offsetHeight;
      laid_out.push(performance.now() - start);
      await window.next_paint();
      painted.push(performance.now() - start);
    }
    return { laid_out, painted };
  }, keystrokes(TYPED));
  console.log(JSON.stringify({ measure: "launcher: input event to laid-out rows", records: RECORDS, ...figures(samples.laid_out) }));
  console.log(JSON.stringify({ measure: "launcher: input event to the next painted frame", records: RECORDS, ...figures(samples.painted) }));
  await page.close();
}

async function drawer(browser, server) {
  const page = await product_page(browser, server, "");
  await page.locator(".app-card").first().waitFor({ timeout: 60000 });
  await page.addScriptTag({ content: PAINT_HELPERS });
  const samples = await page.evaluate(async (openings) => {
    const laid_out = [];
    const painted = [];
    for (let index = 0; index < openings; index += 1) {
      const cards = document.querySelectorAll(".app-card");
      await window.next_paint();
      const start = performance.now();
      cards[(index * 7) % cards.length].click();
      if (!document.querySelector(".details-drawer")) throw new Error("no drawer");
      void document.body.offsetHeight;
      laid_out.push(performance.now() - start);
      await window.next_paint();
      painted.push(performance.now() - start);
      document.querySelector(".details-drawer .btn-close").click();
    }
    return { laid_out, painted };
  }, DRAWER_OPENINGS);
  console.log(JSON.stringify({ measure: "drawer: card click to laid-out drawer", records: RECORDS, ...figures(samples.laid_out) }));
  console.log(JSON.stringify({ measure: "drawer: card click to the first painted frame", records: RECORDS, ...figures(samples.painted) }));
  await page.close();
}

const browser = await launch_chromium();
const out = await bundle(ui);
const server = await serve_bundle(out);
try {
  await launcher_store(browser);
  await launcher_page(browser, server);
  await drawer(browser, server);
} finally {
  await server.close();
  await rm(out, { recursive: true, force: true });
  await browser.close();
}
