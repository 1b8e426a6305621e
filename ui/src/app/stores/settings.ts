// The settings page: whether it replaces the apps page, its diagnostics rows and the update check.
import { createSignal, type Accessor, type Setter } from "solid-js";
import { empty_diagnostics } from "../../services/commands";
import type { SystemDiagnostics } from "../../services/records";
import type { SelectionStore } from "./selection";

export type UpdateStatus = "idle" | "checking" | "up-to-date";

export interface SettingsStore {
  show_settings: Accessor<boolean>;
  set_show_settings: Setter<boolean>;
  /** Opening the page closes the drawer; closing it leaves the selection alone. */
  toggle_settings(): void;
  diagnostics: Accessor<SystemDiagnostics>;
  set_diagnostics: Setter<SystemDiagnostics>;
  update_status: Accessor<UpdateStatus>;
  set_update_status: Setter<UpdateStatus>;
}

export function create_settings_store(selection: Pick<SelectionStore, "clear_selection">): SettingsStore {
  const [show_settings, set_show_settings] = createSignal(false);
  const [diagnostics, set_diagnostics] = createSignal<SystemDiagnostics>(empty_diagnostics());
  const [update_status, set_update_status] = createSignal<UpdateStatus>("idle");

  function toggle_settings(): void {
    if (show_settings()) {
      set_show_settings(false);
    } else {
      set_show_settings(true);
      selection.clear_selection();
    }
  }

  return { show_settings, set_show_settings, toggle_settings, diagnostics, set_diagnostics, update_status, set_update_status };
}
