// Shared set-up of the browser tests: one headless chromium (Playwright gives each launch a fresh
// profile folder), the bundle on a local server, a new context per page with the fake host installed,
// and every request off this machine refused and recorded.
import { mkdir, mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { install_fake_host } from "./fake_host.mjs";
import { serve_bundle } from "./static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));

export const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export function launch_chromium() {
  return chromium.launch({
    executablePath: process.env.VANTREL_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_ARGS,
  });
}

export function bundle_folder() {
  return resolve(process.env.VANTREL_UI_DIST ?? join(here, "..", "..", "dist"));
}

export async function start_harness() {
  const server = await serve_bundle(bundle_folder());
  const browser = await launch_chromium();
  return {
    /**
     * A page in its own context, its fake host answering from `config`. `query` is the page's query
     * text ("?view=launcher"); `clock` puts the page's timers under the test's control.
     */
    async open(config, viewport = { width: 1280, height: 800 }, { query = "", clock = false } = {}) {
      const context = await browser.newContext({ viewport });
      const page = await context.newPage();
      const foreign_requests = [];
      const console_errors = [];
      await context.route("**/*", (route) => {
        const url = new URL(route.request().url());
        if (url.hostname === "127.0.0.1") return route.continue();
        foreign_requests.push(url.href);
        return route.abort();
      });
      page.on("console", (message) => {
        if (message.type() === "error") console_errors.push(message.text());
      });
      page.on("pageerror", (error) => console_errors.push(`uncaught: ${error.message}`));
      await page.addInitScript(install_fake_host, config);
      if (clock) await page.clock.install();
      await page.goto(server.url + query);
      return { page, foreign_requests, console_errors };
    },
    /**
     * The main window with its catalogue drawn. `clock` stops the page's timers a minute ahead, so
     * nothing timed runs until the test runs the clock.
     */
    async main_window(config, { clock = false, viewport } = {}) {
      const opened = await this.open(config, viewport, { clock });
      if (clock) await opened.page.clock.pauseAt(new Date(Date.now() + 60_000));
      await opened.page.locator(".app-card").first().waitFor();
      return opened;
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/** The folder screenshots go to: the build's, or a new temporary one. */
export async function screenshot_folder() {
  const folder = process.env.VANTREL_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), "vantrel-screens-")));
  await mkdir(folder, { recursive: true });
  return folder;
}

/** Runs entry animations and colour transitions to their end, so a reading or a picture is final. */
export function finish_animations(page) {
  return page.evaluate(() =>
    document.getAnimations().forEach((animation) => {
      if (animation.effect?.getTiming().iterations !== Infinity) animation.finish();
    }),
  );
}

/** The calls the fake host received, optionally of one command only. */
export function host_calls(page, cmd) {
  return page.evaluate((name) => window.__host.calls.filter((call) => !name || call.cmd === name), cmd);
}
