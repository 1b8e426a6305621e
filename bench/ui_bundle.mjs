// Shared by the interface benchmarks: the interface's own Vite configuration and test harness,
// loaded from ui/, and a build of a page into a temporary folder.
import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const here = dirname(fileURLToPath(import.meta.url));
export const ui = join(here, "..", "ui");
const from_ui = (...parts) => import(pathToFileURL(join(ui, ...parts)).href);
const { build } = await from_ui("node_modules", "vite", "dist", "node", "index.js");
export const { launch_chromium } = await from_ui("tests", "browser", "harness.mjs");
export const { serve_bundle } = await from_ui("tests", "browser", "static_server.mjs");
export const { install_fake_host } = await from_ui("tests", "browser", "fake_host.mjs");

/** Builds the product (no input) or a bench page with the product's configuration and Solid build. */
export async function bundle(root, input) {
  const out = await mkdtemp(join(tmpdir(), "vantrel-bench-ui-"));
  await build({
    configFile: join(ui, "vite.config.ts"),
    root,
    logLevel: "warn",
    build: { outDir: out, emptyOutDir: true, ...(input ? { rollupOptions: { input } } : {}) },
  });
  return out;
}

/** Refuses every request off this machine (the stylesheet's font import). */
export function local_only(page) {
  return page.route("**/*", (route) =>
    new URL(route.request().url()).hostname === "127.0.0.1" ? route.continue() : route.abort());
}
