// The interface's only road to the host. No operation here ever fails its caller: a rejected
// call or an unreadable answer becomes the operation's default or an error text to show.
import { BRIDGE_LABEL, current_bridge } from "./bridge";
import { fail, read_bool, read_u64, type Outcome, type Reader } from "./reader";
import {
  read_analytics_map, read_command_result, read_installed_apps, read_leftover_list,
  read_system_diagnostics,
  type AppAnalytics, type CommandResult, type InstalledApp, type SystemDiagnostics,
} from "./records";

export const BACKEND_FAILURE_TEXT =
  `${BRIDGE_LABEL} backend call failed. Please ensure the backend is running the latest build and console logs for errors.`;

/** Calls the host; a rejection is logged to the console once and answers null. */
export async function invoke(cmd: string, args: object | null): Promise<unknown> {
  try {
    return await current_bridge().invoke(cmd, args);
  } catch (reason) {
    console.error(`${BRIDGE_LABEL} IPC invoke error for cmd '${cmd}'`, reason);
    return null;
  }
}

type Optional = string | null | undefined;

/**
 * An argument object with its keys in the given order; an absent optional value leaves its key
 * out, so the host never receives it as null.
 */
export function argument_object(entries: [string, unknown][]): Record<string, unknown> {
  const args: Record<string, unknown> = {};
  for (const [key, value] of entries) {
    if (value !== undefined && value !== null) args[key] = value;
  }
  return args;
}

function app_args(appKey: string, installLocation: string, displayIcon: Optional, appName: string) {
  return [
    ["appKey", appKey],
    ["installLocation", installLocation],
    ["displayIcon", displayIcon],
    ["appName", appName],
  ] as [string, unknown][];
}

function read_or<T>(read: Reader<T>, answer: unknown, fallback: T): T {
  const outcome = read(answer);
  return outcome.ok ? outcome.value : fallback;
}

/** Null (or no answer) is the host failing to answer at all, not an unreadable record. */
function read_backend<T>(read: Reader<T>, answer: unknown): Outcome<T> {
  if (answer === null || answer === undefined) return fail(BACKEND_FAILURE_TEXT);
  return read(answer);
}

export async function get_installed_apps(): Promise<InstalledApp[]> {
  return read_or(read_installed_apps, await invoke("get_installed_apps", null), []);
}

export async function get_all_app_analytics(): Promise<Map<string, AppAnalytics>> {
  return read_or(read_analytics_map, await invoke("get_all_app_analytics", null), new Map());
}

export function empty_diagnostics(): SystemDiagnostics {
  return { osInfo: "", cpuInfo: "", ramInfo: "", userInfo: "" };
}

export async function get_system_diagnostics(): Promise<SystemDiagnostics> {
  return read_or(read_system_diagnostics, await invoke("get_system_diagnostics", null), empty_diagnostics());
}

export async function is_app_running(
  appKey: string, installLocation: string, displayIcon: Optional, appName: string,
): Promise<boolean> {
  const answer = await invoke("is_app_running", argument_object(app_args(appKey, installLocation, displayIcon, appName)));
  return read_or(read_bool, answer, false);
}

export async function launch_app(
  appKey: string, installLocation: string, displayIcon: Optional, appName: string, exePath?: Optional,
): Promise<Outcome<CommandResult>> {
  const args = argument_object([...app_args(appKey, installLocation, displayIcon, appName), ["exePath", exePath]]);
  return read_command_result(await invoke("launch_app", args));
}

export async function quit_app(
  appKey: string, installLocation: string, displayIcon: Optional, appName: string,
): Promise<Outcome<CommandResult>> {
  const answer = await invoke("quit_app", argument_object(app_args(appKey, installLocation, displayIcon, appName)));
  return read_backend(read_command_result, answer);
}

export async function force_quit_app(
  appKey: string, installLocation: string, displayIcon: Optional, appName: string,
): Promise<Outcome<CommandResult>> {
  const answer = await invoke("force_quit_app", argument_object(app_args(appKey, installLocation, displayIcon, appName)));
  return read_backend(read_command_result, answer);
}

export async function open_app_folder(installLocation: string): Promise<Outcome<CommandResult>> {
  return read_command_result(await invoke("open_app_folder", argument_object([["installLocation", installLocation]])));
}

export async function open_log_folder(): Promise<Outcome<CommandResult>> {
  return read_command_result(await invoke("open_log_folder", null));
}

/** Answers the leftover folders the uninstaller left behind. */
export async function uninstall_app(
  uninstallString: string, appName: string, publisher?: Optional,
): Promise<Outcome<string[]>> {
  const args = argument_object([["uninstallString", uninstallString], ["appName", appName], ["publisher", publisher]]);
  return read_backend(read_leftover_list, await invoke("uninstall_app", args));
}

export async function delete_leftovers(paths: readonly string[]): Promise<Outcome<CommandResult>> {
  const answer = await invoke("delete_leftovers", argument_object([["paths", [...paths]]]));
  return read_backend(read_command_result, answer);
}

/** Bytes of the install folder, or undefined when the host gives no usable size. */
export async function calculate_app_size(appKey: string, installLocation: string): Promise<number | undefined> {
  const answer = await invoke("calculate_app_size", argument_object([["appKey", appKey], ["installLocation", installLocation]]));
  return read_or<number | undefined>(read_u64, answer, undefined);
}

export async function write_log(level: string, location: string, message: string): Promise<void> {
  await invoke("write_log", argument_object([["level", level], ["location", location], ["message", message]]));
}

export async function hide_launcher(): Promise<void> {
  await invoke("hide_launcher", null);
}
