import * as commands from "../../services/commands";
import type { NoticesStore } from "../stores/notices";
import type { UninstallStore } from "../stores/uninstall";

/**
 * "Clean Up Leftovers": deletes the listed folders, reports in the banners and closes the dialog
 * whatever the answer. The dialog stays open while the host works.
 */
export async function clean_leftovers(
  paths: readonly string[],
  stores: { notices: NoticesStore; uninstall: Pick<UninstallStore, "set_leftovers"> },
): Promise<void> {
  const { notices, uninstall } = stores;
  const outcome = await commands.delete_leftovers([...paths]);
  if (!outcome.ok) {
    notices.set_error_message(`Failed to clean leftovers: ${outcome.error}`);
    notices.set_success_message(undefined);
  } else if (!outcome.value.success) {
    notices.set_error_message(outcome.value.error);
    notices.set_success_message(undefined);
  } else {
    notices.set_success_message("Leftovers cleaned successfully!");
    notices.set_error_message(undefined);
  }
  uninstall.set_leftovers(undefined);
}
