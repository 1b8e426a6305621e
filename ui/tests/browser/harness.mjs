// Shared set-up of the browser tests: one headless chromium (Playwright gives each launch a fresh
// profile folder), the bundle on a local server, a new context per page with the fake host installed,
// and every request off this machine refused and recorded.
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
    /** A page in its own context, its fake host answering from `config`. */
    async open(config, viewport = { width: 1280, height: 800 }) {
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
      await page.goto(server.url);
      return { page, foreign_requests, console_errors };
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}
