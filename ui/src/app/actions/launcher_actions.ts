// What the launcher does with a result: send the command, ignore its answer, hide the window and
// clear the query. Only a launch touches the recent list, and it does so whatever the answer.
import * as commands from "../../services/commands";
import type { InstalledApp } from "../../services/records";
import { app_command_args } from "../logic/app_command_args";
import type { LauncherStore } from "../stores/launcher";
import type { RecentsStore } from "../stores/recents";

export type LauncherAction = "launch" | "open_folder" | "quit" | "force_quit" | "uninstall";

function send(action: LauncherAction, app: InstalledApp): Promise<unknown> {
  const args = app_command_args(app);
  switch (action) {
    case "launch":
      return commands.launch_app(...args);
    case "open_folder":
      return commands.open_app_folder(app.install_location ?? "");
    case "quit":
      return commands.quit_app(...args);
    case "force_quit":
      return commands.force_quit_app(...args);
    case "uninstall":
      return commands.uninstall_app(app.uninstall_string ?? "", app.name, app.publisher);
  }
}

export async function run_launcher_action(
  action: LauncherAction,
  record: InstalledApp,
  stores: { launcher: Pick<LauncherStore, "set_launcher_query">; recents: Pick<RecentsStore, "add_recent"> },
): Promise<void> {
  const app = { ...record };
  await send(action, app);
  if (action === "launch") stores.recents.add_recent(app.key);
  await commands.hide_launcher();
  stores.launcher.set_launcher_query("");
}

/** The key table of the launcher; keys typed in the search box come here too. */
export function launcher_key_action(
  event: Pick<KeyboardEvent, "key" | "shiftKey" | "ctrlKey">,
): LauncherAction | "down" | "up" | "hide" | undefined {
  const key = event.key;
  if (key === "Escape") return "hide";
  if (key === "ArrowDown") return "down";
  if (key === "ArrowUp") return "up";
  if (key === "Enter") return event.shiftKey ? "open_folder" : "launch";
  if (event.ctrlKey && key.toLowerCase() === "q") return event.shiftKey ? "force_quit" : "quit";
  if (event.ctrlKey && (key === "Delete" || key === "Backspace")) return "uninstall";
  return undefined;
}
