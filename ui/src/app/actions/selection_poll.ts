// Keeps the drawer's Running/Stopped pill and the usage figures current while an application is
// selected. Each write of the selection cancels the running poll before the next one starts, so
// no answer ever lands for an application that is no longer selected.
import { createEffect, onCleanup } from "solid-js";
import * as commands from "../../services/commands";
import type { InstalledApp } from "../../services/records";
import { app_command_args } from "../logic/app_command_args";
import { sleep_ms } from "../logic/sleep";
import type { CatalogueStore } from "../stores/catalogue";
import type { SelectionStore } from "../stores/selection";

export const POLL_INTERVAL_MS = 1500;

export function start_selection_poll(
  selection: Pick<SelectionStore, "selected_app" | "set_is_running">,
  catalogue: Pick<CatalogueStore, "set_analytics">,
): void {
  createEffect(() => {
    const app = selection.selected_app();
    const run = new AbortController();
    onCleanup(() => run.abort());
    void poll_selected_app(app, run.signal, selection, catalogue);
  });
}

async function poll_selected_app(
  app: InstalledApp | undefined,
  cancelled: AbortSignal,
  selection: Pick<SelectionStore, "set_is_running">,
  catalogue: Pick<CatalogueStore, "set_analytics">,
): Promise<void> {
  if (app === undefined) {
    selection.set_is_running(false);
    return;
  }
  for (;;) {
    const running = await commands.is_app_running(...app_command_args(app));
    if (cancelled.aborted) return;
    selection.set_is_running(running);
    const analytics = await commands.get_all_app_analytics();
    if (cancelled.aborted) return;
    catalogue.set_analytics(analytics);
    await sleep_ms(POLL_INTERVAL_MS, cancelled);
    if (cancelled.aborted) return;
  }
}
