import { createRoot } from "solid-js";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { use_bridge } from "../../services/bridge";
import { BACKEND_FAILURE_TEXT } from "../../services/commands";
import type { InstalledApp } from "../../services/records";
import { fake_bridge, settle, type FakeBridge } from "../../services/test_bridge";
import { app } from "../logic/test_apps";
import { create_main_stores, type MainStores } from "../stores/main_stores";
import { create_recents_store } from "../stores/recents";
import { memory_storage } from "../test_state";
import { drawer_actions, type DrawerActions } from "./drawer_actions";

const STEAM: InstalledApp = app({
  key: "HKLM\\steam",
  name: "Steam",
  publisher: "Valve",
  install_location: "C:\\Steam",
  uninstall_string: "C:\\Steam\\uninstall.exe",
  launchers: [{ name: "steam.exe", path: "C:\\Steam\\steam.exe", is_main: true, is_cli: false }],
});
const BARE = app({ key: "bare", name: "Bare" });

let host: FakeBridge;
let stores: MainStores;
let actions: DrawerActions;
let reloads: number;
let dispose: () => void;

beforeEach(() => {
  host = fake_bridge();
  reloads = 0;
  vi.spyOn(console, "error").mockImplementation(() => {});
  createRoot((d) => {
    dispose = d;
    stores = create_main_stores(create_recents_store(memory_storage().storage), {
      get_installed_apps: async () => {
        reloads += 1;
        return [];
      },
      get_all_app_analytics: async () => new Map(),
      calculate_app_size: async () => undefined,
    });
    actions = drawer_actions(stores);
  });
});
afterEach(() => {
  dispose();
  use_bridge(null);
  vi.restoreAllMocks();
});

/** Banners, recents, pill and log lines after one action. */
function outcome() {
  return {
    error: stores.notices.error_message(),
    success: stores.notices.success_message(),
    recents: stores.recents.recents(),
    running: stores.selection.is_running(),
    logs: host.of("write_log"),
  };
}

const log = (location: string, message: string) => ({ level: "ERROR", location, message });

describe("launch, quit, force quit and open folder", () => {
  const cases = [
    {
      name: "launch succeeds",
      run: () => actions.run_launch(STEAM),
      cmd: "launch_app",
      answer: { success: true, error: null },
      expected: { error: undefined, success: "kept", recents: ["HKLM\\steam"], running: true, logs: [] },
    },
    {
      name: "launch refused by the host",
      run: () => actions.run_launch(STEAM),
      cmd: "launch_app",
      answer: { success: false, error: "Access is denied. (os error 5)" },
      expected: {
        error: "Access is denied. (os error 5)", success: "kept", recents: [], running: false,
        logs: [log("run_launch", "Failed to launch Steam: Access is denied. (os error 5)")],
      },
    },
    {
      name: "launch failed without a text",
      run: () => actions.run_launch(STEAM),
      cmd: "launch_app",
      answer: { success: false },
      expected: {
        error: "Unknown backend error", success: "kept", recents: [], running: false,
        logs: [log("run_launch", "Failed to launch Steam: Unknown backend error")],
      },
    },
    {
      name: "launch rejected",
      run: () => actions.run_launch(STEAM),
      cmd: "launch_app",
      answer: null,
      expected: {
        error: "Failed to launch application: invalid type: unit value, expected struct CommandResult",
        success: "kept", recents: [], running: false,
        logs: [log("run_launch", "IPC failure to launch Steam: invalid type: unit value, expected struct CommandResult")],
      },
    },
    {
      name: "chosen launcher succeeds",
      run: () => actions.launch_chosen(STEAM, STEAM.launchers[0]),
      cmd: "launch_app",
      answer: { success: true },
      expected: { error: undefined, success: "kept", recents: ["HKLM\\steam"], running: true, logs: [] },
    },
    {
      name: "chosen launcher fails without a text: the red banner is cleared",
      run: () => actions.launch_chosen(STEAM, STEAM.launchers[0]),
      cmd: "launch_app",
      answer: { success: false, error: null },
      expected: { error: undefined, success: "kept", recents: [], running: false, logs: [] },
    },
    {
      name: "chosen launcher fails with a text, shown unchanged",
      run: () => actions.launch_chosen(STEAM, STEAM.launchers[0]),
      cmd: "launch_app",
      answer: { success: false, error: "program not found" },
      expected: { error: "program not found", success: "kept", recents: [], running: false, logs: [] },
    },
    {
      name: "chosen launcher answered with the wrong shape",
      run: () => actions.launch_chosen(STEAM, STEAM.launchers[0]),
      cmd: "launch_app",
      answer: [true],
      expected: {
        error: "Failed to launch: invalid type: sequence, expected struct CommandResult",
        success: "kept", recents: [], running: false, logs: [],
      },
    },
    {
      name: "quit succeeds",
      run: () => actions.run_quit(STEAM),
      cmd: "quit_app",
      answer: { success: true },
      before_running: true,
      expected: { error: undefined, success: "kept", recents: [], running: false, logs: [] },
    },
    {
      name: "quit fails without a text",
      run: () => actions.run_quit(STEAM),
      cmd: "quit_app",
      answer: { success: false },
      before_running: true,
      expected: {
        error: "Unknown backend error", success: "kept", recents: [], running: true,
        logs: [log("run_quit", "Failed to quit Steam: Unknown backend error")],
      },
    },
    {
      name: "quit rejected",
      run: () => actions.run_quit(STEAM),
      cmd: "quit_app",
      answer: null,
      before_running: true,
      expected: {
        error: `Failed to quit application: ${BACKEND_FAILURE_TEXT}`, success: "kept", recents: [], running: true,
        logs: [log("run_quit", `IPC failure to quit Steam: ${BACKEND_FAILURE_TEXT}`)],
      },
    },
    {
      name: "force quit answered with the wrong shape",
      run: () => actions.run_force_quit(STEAM),
      cmd: "force_quit_app",
      answer: "done",
      before_running: true,
      expected: {
        error: 'Failed to force quit application: invalid type: string "done", expected struct CommandResult',
        success: "kept", recents: [], running: true,
        logs: [log("run_force_quit", 'IPC failure to force quit Steam: invalid type: string "done", expected struct CommandResult')],
      },
    },
    {
      name: "force quit refused",
      run: () => actions.run_force_quit(STEAM),
      cmd: "force_quit_app",
      answer: { success: false, error: "no such process" },
      before_running: true,
      expected: {
        error: "no such process", success: "kept", recents: [], running: true,
        logs: [log("run_force_quit", "Failed to force quit Steam: no such process")],
      },
    },
    {
      name: "open folder succeeds and clears both banners",
      run: () => actions.open_folder(STEAM),
      cmd: "open_app_folder",
      answer: { success: true },
      expected: { error: undefined, success: undefined, recents: ["HKLM\\steam"], running: false, logs: [] },
    },
    {
      name: "open folder fails without a text",
      run: () => actions.open_folder(STEAM),
      cmd: "open_app_folder",
      answer: { success: false },
      expected: {
        error: "Unknown folder error", success: undefined, recents: [], running: false,
        logs: [log("open_folder", "Failed to open folder 'C:\\Steam' for app 'Steam': Unknown folder error")],
      },
    },
    {
      name: "open folder rejected",
      run: () => actions.open_folder(BARE),
      cmd: "open_app_folder",
      answer: null,
      expected: {
        error: "Failed to open folder: invalid type: unit value, expected struct CommandResult",
        success: undefined, recents: [], running: false,
        logs: [log("open_folder", "IPC failure opening folder '' for app 'Bare': invalid type: unit value, expected struct CommandResult")],
      },
    },
  ];

  it.each(cases)("$name", async ({ run, cmd, answer, before_running, expected }) => {
    host.answer(cmd, answer);
    stores.notices.set_error_message("earlier");
    stores.notices.set_success_message("kept");
    stores.selection.set_is_running(before_running ?? false);
    await run();
    expect(outcome()).toEqual(expected);
    expect(host.commands(["write_log"])).toEqual([cmd]);
  });

  it("sends the record's fields, leaving absent optional keys out", async () => {
    const with_icon = { ...STEAM, display_icon: "C:\\Steam\\steam.exe,0" };
    await actions.run_launch(BARE);
    await actions.run_launch(with_icon);
    await actions.launch_chosen(STEAM, STEAM.launchers[0]);
    await actions.run_quit(with_icon);
    await actions.run_force_quit(BARE);
    await actions.open_folder(STEAM);
    expect(host.calls.filter((c) => c.cmd !== "write_log")).toEqual([
      { cmd: "launch_app", args: { appKey: "bare", installLocation: "", appName: "Bare" } },
      { cmd: "launch_app", args: { appKey: "HKLM\\steam", installLocation: "C:\\Steam", displayIcon: "C:\\Steam\\steam.exe,0", appName: "Steam" } },
      { cmd: "launch_app", args: { appKey: "HKLM\\steam", installLocation: "C:\\Steam", appName: "Steam", exePath: "C:\\Steam\\steam.exe" } },
      { cmd: "quit_app", args: { appKey: "HKLM\\steam", installLocation: "C:\\Steam", displayIcon: "C:\\Steam\\steam.exe,0", appName: "Steam" } },
      { cmd: "force_quit_app", args: { appKey: "bare", installLocation: "", appName: "Bare" } },
      { cmd: "open_app_folder", args: { installLocation: "C:\\Steam" } },
    ]);
    // JSON key order is the host's argument order.
    expect(Object.keys(host.of("launch_app")[1] as object)).toEqual(["appKey", "installLocation", "displayIcon", "appName"]);
  });

  it("a log line is written after the banner and its answer awaited; a failing log changes nothing", async () => {
    host.answer("launch_app", { success: false, error: "boom" });
    host.hold("write_log");
    let done = false;
    void actions.run_launch(STEAM).then(() => (done = true));
    await settle();
    expect([stores.notices.error_message(), done]).toEqual(["boom", false]);
    host.refuse("write_log");
    await settle();
    expect([stores.notices.error_message(), done]).toEqual(["boom", true]);
  });
});

describe("uninstall", () => {
  it("disables every drawer button at once, then closes the drawer, opens the dialog and reloads", async () => {
    host.hold("uninstall_app");
    stores.selection.select_app(STEAM);
    stores.notices.set_error_message("old");
    stores.notices.set_success_message("old");
    const task = actions.run_uninstall(STEAM);
    expect([stores.uninstall.uninstalling_key(), stores.notices.error_message(), stores.notices.success_message()])
      .toEqual(["HKLM\\steam", undefined, undefined]);
    // The user moves on while the uninstaller runs; a second click does nothing.
    stores.selection.select_app(BARE);
    await actions.run_uninstall(BARE);
    expect(host.of("uninstall_app")).toEqual([{ uninstallString: "C:\\Steam\\uninstall.exe", appName: "Steam", publisher: "Valve" }]);

    host.release("uninstall_app", ["C:\\Users\\a\\AppData\\Local\\Steam", "C:\\Users\\a\\Documents\\Steam"]);
    await task;
    expect(stores.uninstall.uninstalling_key()).toBeUndefined();
    expect(stores.selection.selected_app()).toBeUndefined();
    expect(stores.uninstall.leftovers()).toEqual({
      app_name: "Steam",
      paths: ["C:\\Users\\a\\AppData\\Local\\Steam", "C:\\Users\\a\\Documents\\Steam"],
    });
    expect(stores.notices.success_message()).toBeUndefined();
    expect(stores.catalogue.loading()).toBe(true);
    await settle();
    expect(reloads).toBe(1);
  });

  it("without leftovers shows the green banner and reloads", async () => {
    host.answer("uninstall_app", []);
    stores.selection.select_app(BARE);
    await actions.run_uninstall(BARE);
    expect(host.of("uninstall_app")).toEqual([{ uninstallString: "", appName: "Bare" }]);
    expect([stores.selection.selected_app(), stores.uninstall.leftovers(), stores.notices.success_message()])
      .toEqual([undefined, undefined, "Uninstallation completed successfully."]);
    await settle();
    expect(reloads).toBe(1);
  });

  it.each([
    { name: "rejected", answer: null, err: BACKEND_FAILURE_TEXT },
    { name: "not a list of texts", answer: ["a", 1], err: "invalid type: floating point `1`, expected a string" },
  ])("$name: the red banner and a log line; the selection stays and nothing reloads", async ({ answer, err }) => {
    host.answer("uninstall_app", answer);
    stores.selection.select_app(STEAM);
    await actions.run_uninstall(STEAM);
    expect(stores.uninstall.uninstalling_key()).toBeUndefined();
    expect(stores.notices.error_message()).toBe(`Uninstallation failed: ${err}`);
    expect(host.of("write_log")).toEqual([log("run_uninstall", `Failed to uninstall 'Steam': ${err}`)]);
    expect(stores.selection.selected_app()?.key).toBe("HKLM\\steam");
    expect([stores.uninstall.leftovers(), reloads]).toEqual([undefined, 0]);
  });
});
