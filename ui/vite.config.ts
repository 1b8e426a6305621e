import { defineConfig } from "vitest/config";
import solid from "vite-plugin-solid";

declare const process: { env: Record<string, string | undefined> };

export default defineConfig(({ mode }) => ({
  plugins: [solid()],
  base: "./",
  build: {
    outDir: process.env.VANTREL_UI_OUT ?? "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: "es2022",
  },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.{ts,tsx}"],
    // A test's time limit catches a hang, not slowness: a loaded machine renders a large page slowly.
    testTimeout: 60_000,
  },
  // Unit tests render with Solid's browser development build; the bundle gets the production one.
  resolve: mode === "test" ? { conditions: ["development", "browser"] } : {},
}));
