import { createRoot } from "solid-js";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { use_bridge } from "../../services/bridge";
import { fake_bridge, settle, type FakeBridge } from "../../services/test_bridge";
import { create_notices_store, type NoticesStore } from "../stores/notices";
import { create_selection_store } from "../stores/selection";
import { create_settings_store, type SettingsStore } from "../stores/settings";
import { check_for_updates, open_log_directory, UPDATE_CHECK_MS, watch_diagnostics } from "./settings_actions";

const DIAGNOSTICS = { osInfo: "Debian 12", cpuInfo: "8 cores", ramInfo: "16 GB", userInfo: "alice@host" };
const EMPTY = { osInfo: "", cpuInfo: "", ramInfo: "", userInfo: "" };

let host: FakeBridge;
let settings: SettingsStore;
let notices: NoticesStore;
let dispose: () => void;

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  host = fake_bridge({ get_system_diagnostics: DIAGNOSTICS });
  createRoot((d) => {
    dispose = d;
    settings = create_settings_store(create_selection_store());
    notices = create_notices_store();
    watch_diagnostics(settings);
  });
});
afterEach(() => {
  dispose();
  use_bridge(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("diagnostics", () => {
  it("asks on every opening, never on a closing, and keeps the last values while closed", async () => {
    await settle();
    expect(host.commands()).toEqual([]);
    settings.toggle_settings();
    await settle();
    expect(settings.diagnostics()).toEqual(DIAGNOSTICS);
    host.answer("get_system_diagnostics", null);
    settings.set_show_settings(false);
    await settle();
    expect([host.commands().length, settings.diagnostics()]).toEqual([1, DIAGNOSTICS]);
    settings.set_show_settings(true);
    await settle();
    expect([host.commands().length, settings.diagnostics()]).toEqual([2, EMPTY]);
  });

  it.each([
    { name: "rejected", answer: "reject" },
    { name: "not an object", answer: "Debian" },
    { name: "a missing key", answer: { osInfo: "a", cpuInfo: "b", ramInfo: "c" } },
    { name: "a value that is not a text", answer: { ...DIAGNOSTICS, ramInfo: 16 } },
  ])("$name: every row back to empty", async ({ answer }) => {
    settings.set_diagnostics(DIAGNOSTICS);
    if (answer === "reject") host.reject("get_system_diagnostics");
    else host.answer("get_system_diagnostics", answer);
    settings.set_show_settings(true);
    await settle();
    expect(settings.diagnostics()).toEqual(EMPTY);
  });

  it("quick toggling: no request is cancelled and the last answer to arrive wins", async () => {
    host.hold("get_system_diagnostics");
    settings.set_show_settings(true);
    settings.set_show_settings(false);
    settings.set_show_settings(true);
    await settle();
    expect(host.held("get_system_diagnostics")).toHaveLength(2);
    host.release("get_system_diagnostics", { ...DIAGNOSTICS, osInfo: "second" });
    host.release("get_system_diagnostics", { ...DIAGNOSTICS, osInfo: "first" });
    await settle();
    expect(settings.diagnostics().osInfo).toBe("first");
  });
});

describe("update check", () => {
  it("checks for 1,200 ms without sending anything, then stays up to date", async () => {
    vi.useFakeTimers();
    void check_for_updates(settings);
    expect(settings.update_status()).toBe("checking");
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_MS - 1);
    expect(settings.update_status()).toBe("checking");
    await vi.advanceTimersByTimeAsync(1);
    expect(settings.update_status()).toBe("up-to-date");
    void check_for_updates(settings);
    expect(settings.update_status()).toBe("checking");
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_MS);
    expect(settings.update_status()).toBe("up-to-date");
    expect(host.commands()).toEqual([]);
  });
});

describe("open_log_directory", () => {
  it.each([
    { name: "success changes nothing", answer: { success: true }, banner: "earlier" },
    { name: "failure shows the host's text unchanged", answer: { success: false, error: "no opener" }, banner: "no opener" },
    { name: "failure without a text clears the banner", answer: { success: false }, banner: undefined },
    {
      name: "a rejected call shows the reader's message",
      answer: null,
      banner: "Failed to open log folder: invalid type: unit value, expected struct CommandResult",
    },
    {
      name: "a wrong shape shows the reader's message",
      answer: { success: "yes" },
      banner: 'Failed to open log folder: invalid type: string "yes", expected a boolean',
    },
  ])("$name", async ({ answer, banner }) => {
    host.answer("open_log_folder", answer);
    notices.set_error_message("earlier");
    await open_log_directory(notices);
    expect(notices.error_message()).toBe(banner);
    expect(host.calls).toEqual([{ cmd: "open_log_folder", args: null }]);
  });
});
