import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { use_bridge } from "./bridge";
import * as client from "./commands";
import { BACKEND_FAILURE_TEXT } from "./commands";

type Call = { cmd: string; json: string };
let calls: Call[];
let console_error: ReturnType<typeof vi.spyOn>;

/** A host that answers every command with one value, or rejects every call. */
function host(answer: unknown, reject = false) {
  use_bridge({
    invoke(cmd, args) {
      calls.push({ cmd, json: JSON.stringify(args) });
      return reject ? Promise.reject(new Error("refused")) : Promise.resolve(answer);
    },
  });
}

beforeEach(() => {
  calls = [];
  console_error = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  use_bridge(null);
  console_error.mockRestore();
});

describe("invoke", () => {
  it("passes the answer through", async () => {
    host({ a: 1 });
    expect(await client.invoke("greet", null)).toEqual({ a: 1 });
    expect(console_error).not.toHaveBeenCalled();
  });

  it("turns a rejection into null and one console error", async () => {
    const reason = new Error("refused");
    use_bridge({ invoke: () => Promise.reject(reason) });
    expect(await client.invoke("launch_app", {})).toBeNull();
    expect(console_error).toHaveBeenCalledTimes(1);
    expect(console_error).toHaveBeenCalledWith("Vantrel IPC invoke error for cmd 'launch_app'", reason);
  });

  it("treats a bridge that throws before answering as a rejection", async () => {
    use_bridge({ invoke: () => { throw new TypeError("broken"); } });
    expect(await client.invoke("hide_launcher", null)).toBeNull();
    expect(console_error).toHaveBeenCalledTimes(1);
  });

  it("answers null when the page has no host bridge", async () => {
    expect(await client.invoke("get_installed_apps", null)).toBeNull();
    expect(console_error.mock.calls[0][0]).toBe("Vantrel IPC invoke error for cmd 'get_installed_apps'");
  });
});

describe("argument objects", () => {
  it.each([
    ["launch without icon or exe", () => client.launch_app("k", "C:\\A", undefined, "A"),
      "launch_app", '{"appKey":"k","installLocation":"C:\\\\A","appName":"A"}'],
    ["launch with both", () => client.launch_app("k", "L", "I", "A", "E"),
      "launch_app", '{"appKey":"k","installLocation":"L","displayIcon":"I","appName":"A","exePath":"E"}'],
    ["launch with a null icon", () => client.launch_app("k", "L", null, "A", null),
      "launch_app", '{"appKey":"k","installLocation":"L","appName":"A"}'],
    ["running test", () => client.is_app_running("k", "", "I", "A"),
      "is_app_running", '{"appKey":"k","installLocation":"","displayIcon":"I","appName":"A"}'],
    ["quit", () => client.quit_app("k", "L", undefined, "A"),
      "quit_app", '{"appKey":"k","installLocation":"L","appName":"A"}'],
    ["force quit", () => client.force_quit_app("k", "L", "I", "A"),
      "force_quit_app", '{"appKey":"k","installLocation":"L","displayIcon":"I","appName":"A"}'],
    ["open folder", () => client.open_app_folder("L"), "open_app_folder", '{"installLocation":"L"}'],
    ["open log folder", () => client.open_log_folder(), "open_log_folder", "null"],
    ["uninstall without publisher", () => client.uninstall_app("u.exe /S", "A"),
      "uninstall_app", '{"uninstallString":"u.exe /S","appName":"A"}'],
    ["uninstall with publisher", () => client.uninstall_app("u", "A", "P"),
      "uninstall_app", '{"uninstallString":"u","appName":"A","publisher":"P"}'],
    ["delete leftovers", () => client.delete_leftovers(["b", "a"]), "delete_leftovers", '{"paths":["b","a"]}'],
    ["size", () => client.calculate_app_size("k", "L"), "calculate_app_size", '{"appKey":"k","installLocation":"L"}'],
    ["log", () => client.write_log("ERROR", "launch", "m"), "write_log", '{"level":"ERROR","location":"launch","message":"m"}'],
    ["hide launcher", () => client.hide_launcher(), "hide_launcher", "null"],
    ["catalogue", () => client.get_installed_apps(), "get_installed_apps", "null"],
    ["usage", () => client.get_all_app_analytics(), "get_all_app_analytics", "null"],
    ["diagnostics", () => client.get_system_diagnostics(), "get_system_diagnostics", "null"],
  ])("%s", async (_name, call, cmd, json) => {
    host(null);
    await call();
    expect(calls).toEqual([{ cmd, json }]);
  });
});

const app = {
  key: "k", name: "A", can_execute: true, uninstall_diagnostic: { can_uninstall: true, reason: "ok" },
  disk_size: null, launchers: [],
};

describe("answers of the action commands", () => {
  const rejected_read = { ok: false, error: "invalid type: unit value, expected struct CommandResult" };
  const backend = { ok: false, error: BACKEND_FAILURE_TEXT };
  const launch = () => client.launch_app("k", "L", undefined, "A");
  const quit = () => client.quit_app("k", "L", undefined, "A");
  const force = () => client.force_quit_app("k", "L", undefined, "A");
  const folder = () => client.open_app_folder("L");
  const logs = () => client.open_log_folder();
  const remove = () => client.delete_leftovers([]);
  const uninstall = () => client.uninstall_app("u", "A");
  it.each([
    ["launch rejected", launch, undefined, true, rejected_read],
    ["folder rejected", folder, undefined, true, rejected_read],
    ["log folder rejected", logs, undefined, true, rejected_read],
    ["quit rejected", quit, undefined, true, backend],
    ["force quit rejected", force, undefined, true, backend],
    ["delete rejected", remove, undefined, true, backend],
    ["uninstall rejected", uninstall, undefined, true, backend],
    ["quit answered nothing", quit, undefined, false, backend],
    ["launch succeeded", launch, { success: true, error: null }, false, { ok: true, value: { success: true, error: undefined } }],
    ["host failure kept", quit, { success: false, error: "Access is denied." }, false,
      { ok: true, value: { success: false, error: "Access is denied." } }],
    ["quit unreadable", quit, { error: "x" }, false, { ok: false, error: "missing field `success`" }],
    ["delete unreadable", remove, [], false, { ok: false, error: "invalid type: sequence, expected struct CommandResult" }],
    ["uninstall, no leftovers", uninstall, [], false, { ok: true, value: [] }],
    ["uninstall, leftovers", uninstall, ["C:\\b", "C:\\a"], false, { ok: true, value: ["C:\\b", "C:\\a"] }],
    ["uninstall unreadable", uninstall, { success: true }, false, { ok: false, error: "invalid type: map, expected a sequence" }],
    ["uninstall bad path", uninstall, ["a", 2], false, { ok: false, error: "invalid type: floating point `2`, expected a string" }],
  ])("%s", async (_name, call, answer, reject, expected) => {
    host(answer, reject);
    expect(await call()).toEqual(expected);
  });
});

describe("answers of the queries", () => {
  const analytics = { launch_count: 3, last_launched: null, total_playtime_secs: 120 };
  const size = () => client.calculate_app_size("k", "L");
  const running = () => client.is_app_running("k", "L", undefined, "A");
  const usage = async () => [...(await client.get_all_app_analytics())];
  const apps = async () => (await client.get_installed_apps()).map((a) => a.key);
  it.each([
    ["size", size, 4096, 4096],
    ["size null", size, null, undefined],
    ["size negative", size, -1, undefined],
    ["size fraction", size, 1.5, undefined],
    ["size text", size, "4096", undefined],
    ["size too large", size, 2 ** 53, undefined],
    ["running", running, true, true],
    ["stopped", running, false, false],
    ["running null", running, null, false],
    ["running text", running, "true", false],
    ["usage", usage, { k: analytics }, [["k", { launch_count: 3, last_launched: undefined, total_playtime_secs: 120 }]]],
    ["usage with one bad record", usage, { k: analytics, j: { launch_count: 1 } }, []],
    ["usage as list", usage, [analytics], []],
    ["catalogue in host order", apps, [{ ...app, key: "b" }, { ...app, key: "a", extra: 1 }], ["b", "a"]],
    ["catalogue with one bad record", apps, [app, { ...app, can_execute: undefined }], []],
    ["catalogue with a numeric version", apps, [app, { ...app, version: 5 }], []],
    ["catalogue not a list", apps, { apps: [app] }, []],
  ])("%s", async (_name, call, answer, expected) => {
    host(answer);
    expect(await call()).toEqual(expected);
  });

  it.each([
    [null],
    [{ osInfo: "Linux" }],
  ])("diagnostics default to four empty texts (%j)", async (answer) => {
    host(answer);
    expect(await client.get_system_diagnostics()).toEqual({ osInfo: "", cpuInfo: "", ramInfo: "", userInfo: "" });
  });

  it("reads the diagnostics record", async () => {
    const record = { osInfo: "a", cpuInfo: "b", ramInfo: "c", userInfo: "d" };
    host(record);
    expect(await client.get_system_diagnostics()).toEqual(record);
  });

  it("completes write_log and hide_launcher even when rejected", async () => {
    host(undefined, true);
    await expect(client.write_log("ERROR", "x", "y")).resolves.toBeUndefined();
    await expect(client.hide_launcher()).resolves.toBeUndefined();
  });
});

it("the backend-failure text is the fixed message", () => {
  expect(BACKEND_FAILURE_TEXT).toBe(
    "Vantrel backend call failed. Please ensure the backend is running the latest build and console logs for errors.",
  );
});
