import type { InstalledApp } from "../../services/records";

/** The four arguments of the host's per-application commands; a record without a folder sends "". */
export function app_command_args(app: InstalledApp) {
  return [app.key, app.install_location ?? "", app.display_icon, app.name] as const;
}
