import type { InstalledApp } from "../../services/records";

/** A launchable catalogue record with the given fields; the key defaults to the name. */
export function app(fields: Partial<InstalledApp> & { name: string }): InstalledApp {
  return {
    key: fields.name,
    can_execute: true,
    uninstall_diagnostic: { can_uninstall: true },
    launchers: [],
    ...fields,
  };
}
