import { describe, expect, it } from "vitest";
import {
  read_app_analytics, read_command_result, read_installed_app, read_installed_apps,
  read_system_diagnostics, read_uninstall_diagnostic,
} from "./records";

const host_app = {
  key: "Foo_1", name: "Foo", version: "1.2.3", publisher: null, install_date: "20240101",
  install_location: "C:\\Foo", uninstall_string: "\"C:\\Foo\\unins.exe\"", display_icon: null,
  icon_data: null, can_execute: true,
  uninstall_diagnostic: { can_uninstall: true, reason: "Standard uninstaller found" },
  disk_size: null,
  launchers: [{ name: "foo.exe", path: "C:\\Foo\\foo.exe", is_main: true, is_cli: false }],
};

function without(key: string, record: Record<string, unknown> = host_app) {
  const copy = { ...record };
  delete copy[key];
  return copy;
}

describe("InstalledApp", () => {
  it("reads the host's record, absent texts and size as undefined", () => {
    expect(read_installed_app(host_app)).toEqual({
      ok: true,
      value: {
        key: "Foo_1", name: "Foo", version: "1.2.3", publisher: undefined, install_date: "20240101",
        install_location: "C:\\Foo", uninstall_string: "\"C:\\Foo\\unins.exe\"", display_icon: undefined,
        icon_data: undefined, can_execute: true,
        uninstall_diagnostic: { can_uninstall: true, reason: "Standard uninstaller found" },
        disk_size: undefined,
        launchers: [{ name: "foo.exe", path: "C:\\Foo\\foo.exe", is_main: true, is_cli: false }],
      },
    });
  });

  it("ignores keys it does not declare", () => {
    const read = read_installed_app({ ...host_app, extra: [1, 2], publisher: "Acme" });
    expect(read.ok && Object.keys(read.value)).not.toContain("extra");
    expect(read.ok && read.value.publisher).toBe("Acme");
  });

  it.each([
    ["missing can_execute", without("can_execute"), "missing field `can_execute`"],
    ["missing key and name", without("name", without("key")), "missing field `key`"],
    ["missing launchers", without("launchers"), "missing field `launchers`"],
    ["null can_execute", { ...host_app, can_execute: null }, "invalid type: unit value, expected a boolean"],
    ["numeric version", { ...host_app, version: 5 }, "invalid type: floating point `5`, expected a string"],
    // A wrong type found later wins over a missing field found earlier.
    ["missing key, bad size", { ...without("key"), disk_size: "big" }, 'invalid type: string "big", expected u64'],
    ["text size", { ...host_app, disk_size: "12" }, 'invalid type: string "12", expected u64'],
    ["negative size", { ...host_app, disk_size: -1 }, "invalid value: floating point `-1`, expected u64"],
    ["diagnostic not a record", { ...host_app, uninstall_diagnostic: true }, "invalid type: boolean `true`, expected struct UninstallDiagnostic"],
    ["launcher without is_cli", { ...host_app, launchers: [{ name: "a", path: "b", is_main: false }] }, "missing field `is_cli`"],
    ["launcher not a record", { ...host_app, launchers: ["a.exe"] }, 'invalid type: string "a.exe", expected struct AppLauncher'],
    ["launchers not a list", { ...host_app, launchers: {} }, "invalid type: map, expected a sequence"],
    ["a list", [host_app], "invalid type: sequence, expected struct InstalledApp"],
    ["null", null, "invalid type: unit value, expected struct InstalledApp"],
  ])("%s", (_name, value, error) => {
    expect(read_installed_app(value)).toEqual({ ok: false, error });
  });

  it("reads a present size", () => {
    const read = read_installed_app({ ...host_app, disk_size: 9007199254740991 });
    expect(read.ok && read.value.disk_size).toBe(9007199254740991);
  });

  it("fails the whole list on one unreadable element", () => {
    expect(read_installed_apps([host_app, without("can_execute")]).ok).toBe(false);
  });
});

describe("the smaller records", () => {
  it.each([
    [read_command_result, { success: true, error: null }, { ok: true, value: { success: true, error: undefined } }],
    [read_command_result, { success: false, error: "denied" }, { ok: true, value: { success: false, error: "denied" } }],
    [read_command_result, null, { ok: false, error: "invalid type: unit value, expected struct CommandResult" }],
    [read_command_result, { error: "x" }, { ok: false, error: "missing field `success`" }],
    [read_command_result, { success: "yes" }, { ok: false, error: 'invalid type: string "yes", expected a boolean' }],
    [read_uninstall_diagnostic, { can_uninstall: false }, { ok: true, value: { can_uninstall: false, reason: undefined } }],
    [read_app_analytics, { launch_count: 3, last_launched: null, total_playtime_secs: 120 },
      { ok: true, value: { launch_count: 3, last_launched: undefined, total_playtime_secs: 120 } }],
    [read_app_analytics, { launch_count: 1, last_launched: "2026-01-02T03:04:05Z", total_playtime_secs: 0 },
      { ok: true, value: { launch_count: 1, last_launched: "2026-01-02T03:04:05Z", total_playtime_secs: 0 } }],
    [read_app_analytics, { launch_count: 3, last_launched: null }, { ok: false, error: "missing field `total_playtime_secs`" }],
    [read_app_analytics, { launch_count: 4294967296, total_playtime_secs: 0 }, { ok: false, error: "invalid value: floating point `4294967296`, expected u32" }],
    [read_app_analytics, "x", { ok: false, error: 'invalid type: string "x", expected struct AppAnalytics' }],
    [read_system_diagnostics, { osInfo: "a", cpuInfo: "b", ramInfo: "c", userInfo: "d", extra: 1 },
      { ok: true, value: { osInfo: "a", cpuInfo: "b", ramInfo: "c", userInfo: "d" } }],
    [read_system_diagnostics, { osInfo: "a", cpuInfo: "b", ramInfo: "c" }, { ok: false, error: "missing field `userInfo`" }],
    [read_system_diagnostics, 7, { ok: false, error: "invalid type: floating point `7`, expected struct SystemDiagnostics" }],
  ])("%#", (read, value, expected) => {
    expect((read as (v: unknown) => unknown)(value)).toEqual(expected);
  });
});
