import { createRoot } from "solid-js";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { use_bridge } from "../../services/bridge";
import { fake_bridge, settle, type FakeBridge } from "../../services/test_bridge";
import { app } from "../logic/test_apps";
import { create_catalogue_store, type CatalogueStore } from "../stores/catalogue";
import { create_selection_store, type SelectionStore } from "../stores/selection";
import { POLL_INTERVAL_MS, start_selection_poll } from "./selection_poll";

const STEAM = app({ key: "steam", name: "Steam", install_location: "C:\\Steam", display_icon: "C:\\Steam\\steam.exe" });
const TOOL = app({ key: "tool", name: "Tool" });
const USAGE = { steam: { launch_count: 3, last_launched: null, total_playtime_secs: 120 } };

let host: FakeBridge;
let selection: SelectionStore;
let catalogue: CatalogueStore;
let dispose: () => void;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
  host = fake_bridge({ is_app_running: true, get_all_app_analytics: USAGE });
  createRoot((d) => {
    dispose = d;
    selection = create_selection_store();
    catalogue = create_catalogue_store();
    start_selection_poll(selection, catalogue);
  });
});
afterEach(() => {
  dispose();
  use_bridge(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const polled = () => host.commands();

describe("selection poll", () => {
  it("checks at once, then the usage figures, then every 1,500 ms while selected", async () => {
    // With nothing selected a write of none only shows Stopped.
    selection.set_is_running(true);
    selection.clear_selection();
    await settle();
    expect([polled(), selection.is_running()]).toEqual([[], false]);

    selection.select_app(STEAM);
    await settle();
    expect(polled()).toEqual(["is_app_running", "get_all_app_analytics"]);
    expect(host.of("is_app_running")).toEqual([
      { appKey: "steam", installLocation: "C:\\Steam", displayIcon: "C:\\Steam\\steam.exe", appName: "Steam" },
    ]);
    expect(selection.is_running()).toBe(true);
    expect(catalogue.analytics().get("steam")).toEqual({ launch_count: 3, total_playtime_secs: 120 });

    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS - 1);
    expect(polled()).toHaveLength(2);
    host.answer("is_app_running", false);
    await vi.advanceTimersByTimeAsync(1);
    expect(polled()).toHaveLength(4);
    expect(selection.is_running()).toBe(false);
  });

  it.each([
    { answer: null, name: "null" },
    { answer: "true", name: "a text" },
    { answer: 1, name: "a number" },
  ])("an answer of $name shows Stopped and the poll goes on", async ({ answer }) => {
    host.answer("is_app_running", answer);
    host.answer("get_all_app_analytics", { steam: { launch_count: 1 } });
    selection.set_is_running(true);
    selection.select_app(STEAM);
    await settle();
    expect([selection.is_running(), catalogue.analytics().size]).toEqual([false, 0]);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(host.of("is_app_running")).toHaveLength(2);
  });

  it("a rejected check shows Stopped, keeps polling", async () => {
    host.reject("is_app_running");
    selection.select_app(STEAM);
    await settle();
    expect(selection.is_running()).toBe(false);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(host.of("is_app_running")).toHaveLength(2);
  });

  it("a new selection cancels the running poll: a late answer for the old one is dropped", async () => {
    host.hold("is_app_running");
    selection.select_app(STEAM);
    await settle();
    selection.select_app(TOOL);
    await settle();
    expect(host.held("is_app_running").map((c) => (c.args as { appKey: string }).appKey)).toEqual(["steam", "tool"]);

    host.release("is_app_running", true);
    await settle();
    expect([selection.is_running(), host.of("get_all_app_analytics")]).toEqual([false, []]);

    host.release("is_app_running", false);
    await settle();
    expect(host.of("get_all_app_analytics")).toHaveLength(1);
    // One poll left, waiting on one timer.
    expect(vi.getTimerCount()).toBe(1);
  });

  it("selecting the same application again restarts the poll; a wait in progress is cancelled", async () => {
    selection.select_app(STEAM);
    await settle();
    await vi.advanceTimersByTimeAsync(1000);
    selection.select_app(STEAM);
    await settle();
    expect(host.of("is_app_running")).toHaveLength(2);
    expect(vi.getTimerCount()).toBe(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.of("is_app_running")).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(500);
    expect(host.of("is_app_running")).toHaveLength(3);
  });

  it("ends when the selection becomes none, also in the middle of a check", async () => {
    selection.select_app(STEAM);
    await settle();
    host.hold("get_all_app_analytics");
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(host.held("get_all_app_analytics")).toHaveLength(1);
    selection.clear_selection();
    host.release("get_all_app_analytics", {});
    await settle();
    expect(selection.is_running()).toBe(false);
    expect(catalogue.analytics().get("steam")).toBeDefined();
    expect(vi.getTimerCount()).toBe(0);
    await vi.advanceTimersByTimeAsync(10 * POLL_INTERVAL_MS);
    expect(host.of("is_app_running")).toHaveLength(2);
  });
});
