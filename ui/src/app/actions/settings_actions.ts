import { createEffect, on } from "solid-js";
import * as commands from "../../services/commands";
import { sleep_ms } from "../logic/sleep";
import type { NoticesStore } from "../stores/notices";
import type { SettingsStore } from "../stores/settings";

export const UPDATE_CHECK_MS = 1200;

/**
 * Asks the host for the diagnostics rows each time the page opens. Earlier requests are not
 * cancelled: whichever answer arrives last is shown.
 */
export function watch_diagnostics(settings: Pick<SettingsStore, "show_settings" | "set_diagnostics">): void {
  createEffect(
    on(settings.show_settings, (shown) => {
      if (!shown) return;
      void commands.get_system_diagnostics().then((diagnostics) => settings.set_diagnostics(diagnostics));
    }),
  );
}

/** A simulated check: nothing is sent or fetched, and the answer is always "Up to date!". */
export async function check_for_updates(settings: Pick<SettingsStore, "set_update_status">): Promise<void> {
  settings.set_update_status("checking");
  await sleep_ms(UPDATE_CHECK_MS);
  settings.set_update_status("up-to-date");
}

/** Failures go to the apps page's red banner; no log line is written for them. */
export async function open_log_directory(notices: Pick<NoticesStore, "set_error_message">): Promise<void> {
  const outcome = await commands.open_log_folder();
  if (!outcome.ok) notices.set_error_message(`Failed to open log folder: ${outcome.error}`);
  else if (!outcome.value.success) notices.set_error_message(outcome.value.error);
}
