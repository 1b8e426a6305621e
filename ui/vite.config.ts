import { defineConfig } from "vitest/config";
import solid from "vite-plugin-solid";

declare const process: { env: Record<string, string | undefined> };

export default defineConfig({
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
  },
  resolve: {
    conditions: ["development", "browser"],
  },
});
