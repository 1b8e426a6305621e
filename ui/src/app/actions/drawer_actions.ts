// The drawer's buttons. Each runs as its own task with the record copied at the click; it reports
// in the banners, logs its failures through the host and touches the recent list only on success.
import * as commands from "../../services/commands";
import type { AppLauncher, CommandResult, InstalledApp } from "../../services/records";
import type { Outcome } from "../../services/reader";
import { app_command_args } from "../logic/app_command_args";
import type { CatalogueStore } from "../stores/catalogue";
import type { NoticesStore } from "../stores/notices";
import type { RecentsStore } from "../stores/recents";
import type { SelectionStore } from "../stores/selection";
import type { UninstallStore } from "../stores/uninstall";

export interface DrawerActionStores {
  catalogue: Pick<CatalogueStore, "reload_apps">;
  notices: NoticesStore;
  recents: Pick<RecentsStore, "add_recent">;
  selection: Pick<SelectionStore, "clear_selection" | "set_is_running">;
  uninstall: Pick<UninstallStore, "uninstalling_key" | "set_uninstalling_key" | "set_leftovers">;
}

export type DrawerActions = ReturnType<typeof drawer_actions>;

const log_error = (location: string, message: string) => commands.write_log("ERROR", location, message);

export function drawer_actions(stores: DrawerActionStores) {
  const { notices, recents, selection, uninstall } = stores;

  /** Launch, quit and force quit differ only in their command, their words and what success sets. */
  async function send_for(
    app: InstalledApp,
    send: (...args: ReturnType<typeof app_command_args>) => Promise<Outcome<CommandResult>>,
    location: string,
    verb: string,
    succeeded: () => void,
  ): Promise<void> {
    const outcome = await send(...app_command_args(app));
    if (!outcome.ok) {
      notices.set_error_message(`Failed to ${verb} application: ${outcome.error}`);
      await log_error(location, `IPC failure to ${verb} ${app.name}: ${outcome.error}`);
    } else if (!outcome.value.success) {
      const text = outcome.value.error ?? "Unknown backend error";
      notices.set_error_message(text);
      await log_error(location, `Failed to ${verb} ${app.name}: ${text}`);
    } else {
      notices.set_error_message(undefined);
      succeeded();
    }
  }

  const started = (app: InstalledApp) => {
    recents.add_recent(app.key);
    selection.set_is_running(true);
  };
  const stopped = () => selection.set_is_running(false);

  return {
    run_launch: (app: InstalledApp) => send_for(app, commands.launch_app, "run_launch", "launch", () => started(app)),

    /** One of the application's own executables; the host alone logs its failures. */
    async launch_chosen(app: InstalledApp, launcher: AppLauncher): Promise<void> {
      const outcome = await commands.launch_app(...app_command_args(app), launcher.path);
      if (!outcome.ok) {
        notices.set_error_message(`Failed to launch: ${outcome.error}`);
      } else if (!outcome.value.success) {
        notices.set_error_message(outcome.value.error);
      } else {
        notices.set_error_message(undefined);
        started(app);
      }
    },

    run_quit: (app: InstalledApp) => send_for(app, commands.quit_app, "run_quit", "quit", stopped),
    run_force_quit: (app: InstalledApp) => send_for(app, commands.force_quit_app, "run_force_quit", "force quit", stopped),

    async open_folder(app: InstalledApp): Promise<void> {
      const folder = app.install_location ?? "";
      const outcome = await commands.open_app_folder(folder);
      if (!outcome.ok) {
        notices.set_error_message(`Failed to open folder: ${outcome.error}`);
        notices.set_success_message(undefined);
        await log_error("open_folder", `IPC failure opening folder '${folder}' for app '${app.name}': ${outcome.error}`);
      } else if (!outcome.value.success) {
        const text = outcome.value.error ?? "Unknown folder error";
        notices.set_error_message(text);
        notices.set_success_message(undefined);
        await log_error("open_folder", `Failed to open folder '${folder}' for app '${app.name}': ${text}`);
      } else {
        notices.set_success_message(undefined);
        notices.set_error_message(undefined);
        recents.add_recent(app.key);
      }
    },

    /**
     * Disables the drawer's buttons for every application until the host answers, which it does
     * once the uninstaller has ended and the leftover search is done.
     */
    async run_uninstall(app: InstalledApp): Promise<void> {
      if (uninstall.uninstalling_key() !== undefined) return;
      uninstall.set_uninstalling_key(app.key);
      notices.set_success_message(undefined);
      notices.set_error_message(undefined);
      const outcome = await commands.uninstall_app(app.uninstall_string ?? "", app.name, app.publisher);
      uninstall.set_uninstalling_key(undefined);
      if (!outcome.ok) {
        notices.set_error_message(`Uninstallation failed: ${outcome.error}`);
        await log_error("run_uninstall", `Failed to uninstall '${app.name}': ${outcome.error}`);
        return;
      }
      selection.clear_selection();
      if (outcome.value.length > 0) {
        uninstall.set_leftovers({ app_name: app.name, paths: outcome.value });
      } else {
        notices.set_success_message("Uninstallation completed successfully.");
      }
      void stores.catalogue.reload_apps();
    },
  };
}
