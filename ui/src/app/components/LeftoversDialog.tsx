import { For } from "solid-js";
import { clean_leftovers } from "../actions/leftovers_actions";
import type { NoticesStore } from "../stores/notices";
import type { Leftovers, UninstallStore } from "../stores/uninstall";
import { exact_style } from "./exact_style";

const STYLE = {
  warning: "font-size: 0.76rem; color: #ff99a4; margin-top: 4px;",
  button: "width: auto;",
};

/**
 * After an uninstall: the folders the host found, to delete or to leave. Closing discards the
 * list; a clean-up closes the dialog whatever its answer.
 */
export function LeftoversDialog(props: {
  leftovers: Leftovers;
  notices: NoticesStore;
  uninstall: Pick<UninstallStore, "set_leftovers">;
}) {
  const close = () => props.uninstall.set_leftovers(undefined);
  return (
    <div class="modal-overlay">
      <div class="modal-content">
        <div class="modal-header">
          <h3 class="modal-title">🗑️ Clean Leftover Files</h3>
          <button class="btn-close" onClick={close}>
            ✕
          </button>
        </div>
        <div class="modal-body">
          <p>{`The uninstaller for '${props.leftovers.app_name}' finished, but leftover folders were detected on your system. We can safely remove them for you:`}</p>
          <div class="leftovers-list">
            <For each={props.leftovers.paths}>{(path) => <div class="leftover-item">{path}</div>}</For>
          </div>
          <p ref={exact_style(() => STYLE.warning)}>⚠️ Warning: This will permanently delete the directories listed above.</p>
        </div>
        <div class="modal-footer">
          <button class="btn-action secondary" ref={exact_style(() => STYLE.button)} onClick={close}>
            Cancel
          </button>
          <button
            class="btn-action danger"
            ref={exact_style(() => STYLE.button)}
            onClick={() => void clean_leftovers([...props.leftovers.paths], props)}
          >
            Clean Up Leftovers
          </button>
        </div>
      </div>
    </div>
  );
}
