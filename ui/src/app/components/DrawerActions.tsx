import { Show } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { DrawerActions as Actions } from "../actions/drawer_actions";
import { exact_style } from "./exact_style";

const STYLE = {
  actions: "display: flex; flex-direction: column; gap: 8px; border-bottom: 1px solid rgba(255, 255, 255, 0.05); padding-bottom: 20px;",
  quit_row: "display: grid; grid-template-columns: 1fr 1fr; gap: 8px; width: 100%;",
  force_quit: "background: rgba(239, 68, 68, 0.08); border: 1px solid rgba(239, 68, 68, 0.15); color: #ff6b6b; box-shadow: none;",
  folder_row: "display: grid; grid-template-columns: 1.2fr 0.8fr; gap: 8px; width: 100%;",
  uninstall: "color: #ff6b6b; border-color: rgba(239, 68, 68, 0.15);",
};

const is_empty = (text: string | undefined) => text === undefined || text === "";

/**
 * Launch, Quit and Force Quit (only while it runs), Open Folder and Uninstall. Any uninstall in
 * progress, of whichever application, disables all five.
 */
export function DrawerActions(props: {
  app: InstalledApp;
  is_running: boolean;
  uninstalling_key: string | undefined;
  actions: Actions;
}) {
  const busy = () => props.uninstalling_key !== undefined;
  const cannot_launch = () => props.app.display_icon === undefined && is_empty(props.app.install_location);
  return (
    <div class="drawer-actions" ref={exact_style(() => STYLE.actions)}>
      <button
        class="btn-action primary"
        disabled={cannot_launch() || busy()}
        onClick={() => void props.actions.run_launch(props.app)}
      >
        🚀 Launch App
      </button>
      <Show when={props.is_running}>
        <div ref={exact_style(() => STYLE.quit_row)}>
          <button class="btn-action secondary" disabled={busy()} onClick={() => void props.actions.run_quit(props.app)}>
            🛑 Quit
          </button>
          <button
            class="btn-action danger"
            ref={exact_style(() => STYLE.force_quit)}
            disabled={busy()}
            onClick={() => void props.actions.run_force_quit(props.app)}
          >
            ⚡ Force Quit
          </button>
        </div>
      </Show>
      <div ref={exact_style(() => STYLE.folder_row)}>
        <button
          class="btn-action secondary"
          disabled={is_empty(props.app.install_location) || busy()}
          onClick={() => void props.actions.open_folder(props.app)}
        >
          📂 Open Folder
        </button>
        <button
          class="btn-action secondary"
          ref={exact_style(() => STYLE.uninstall)}
          disabled={!props.app.uninstall_diagnostic.can_uninstall || busy()}
          onClick={() => void props.actions.run_uninstall(props.app)}
        >
          {props.uninstalling_key === props.app.key ? "⏳..." : "🗑️ Uninstall"}
        </button>
      </div>
    </div>
  );
}
