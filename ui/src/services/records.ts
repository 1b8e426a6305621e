// The records the host sends, as the interface reads them. Absent optional values are undefined.
import {
  list_of, map_of, optional, read_bool, read_string, read_u32, read_u64, required, struct,
  type Reader,
} from "./reader";

export interface AppLauncher {
  name: string;
  path: string;
  is_main: boolean;
  is_cli: boolean;
}

export interface UninstallDiagnostic {
  can_uninstall: boolean;
  reason?: string;
}

export interface InstalledApp {
  key: string;
  name: string;
  version?: string;
  publisher?: string;
  install_date?: string;
  install_location?: string;
  uninstall_string?: string;
  display_icon?: string;
  icon_data?: string;
  can_execute: boolean;
  uninstall_diagnostic: UninstallDiagnostic;
  /** Bytes; written by the interface after a size request, the host always sends null. */
  disk_size?: number;
  launchers: AppLauncher[];
}

export interface CommandResult {
  success: boolean;
  error?: string;
}

export interface AppAnalytics {
  launch_count: number;
  /** The host's RFC 3339 time text, kept as text. */
  last_launched?: string;
  total_playtime_secs: number;
}

export interface SystemDiagnostics {
  osInfo: string;
  cpuInfo: string;
  ramInfo: string;
  userInfo: string;
}

export const read_app_launcher: Reader<AppLauncher> = struct<AppLauncher>("AppLauncher", {
  name: required(read_string),
  path: required(read_string),
  is_main: required(read_bool),
  is_cli: required(read_bool),
});

export const read_uninstall_diagnostic: Reader<UninstallDiagnostic> = struct<UninstallDiagnostic>(
  "UninstallDiagnostic",
  {
    can_uninstall: required(read_bool),
    reason: optional(read_string),
  },
);

export const read_installed_app: Reader<InstalledApp> = struct<InstalledApp>("InstalledApp", {
  key: required(read_string),
  name: required(read_string),
  version: optional(read_string),
  publisher: optional(read_string),
  install_date: optional(read_string),
  install_location: optional(read_string),
  uninstall_string: optional(read_string),
  display_icon: optional(read_string),
  icon_data: optional(read_string),
  can_execute: required(read_bool),
  uninstall_diagnostic: required(read_uninstall_diagnostic),
  disk_size: optional(read_u64),
  launchers: required(list_of(read_app_launcher)),
});

export const read_command_result: Reader<CommandResult> = struct<CommandResult>("CommandResult", {
  success: required(read_bool),
  error: optional(read_string),
});

export const read_app_analytics: Reader<AppAnalytics> = struct<AppAnalytics>("AppAnalytics", {
  launch_count: required(read_u32),
  last_launched: optional(read_string),
  total_playtime_secs: required(read_u64),
});

export const read_system_diagnostics: Reader<SystemDiagnostics> = struct<SystemDiagnostics>(
  "SystemDiagnostics",
  {
    osInfo: required(read_string),
    cpuInfo: required(read_string),
    ramInfo: required(read_string),
    userInfo: required(read_string),
  },
);

const read_installed_app_list = list_of(read_installed_app);

/**
 * The catalogue. Entries that carry the same icon get one text between them: read from the answer,
 * each would hold its own copy of the image, thousands of characters apiece, for as long as the
 * page keeps the list.
 */
export const read_installed_apps: Reader<InstalledApp[]> = (value) => {
  const read = read_installed_app_list(value);
  if (!read.ok) return read;
  const icons = new Map<string, string>();
  for (const app of read.value) {
    if (app.icon_data === undefined) continue;
    const shared = icons.get(app.icon_data);
    if (shared === undefined) icons.set(app.icon_data, app.icon_data);
    else app.icon_data = shared;
  }
  return read;
};
export const read_analytics_map = map_of(read_app_analytics);
export const read_leftover_list = list_of(read_string);
