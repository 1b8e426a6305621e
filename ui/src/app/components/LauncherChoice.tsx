import { For, Show } from "solid-js";
import type { AppLauncher } from "../../services/records";
import { exact_style } from "./exact_style";

const STYLE = {
  box: "margin-top: 16px; margin-bottom: 8px; display: flex; flex-direction: column; gap: 8px; background: rgba(0, 0, 0, 0.18); border: 1px solid rgba(255, 255, 255, 0.05); padding: 12px; border-radius: 8px;",
  title: "font-size: 0.8rem; font-weight: 600; color: var(--text-secondary); display: flex; align-items: center; gap: 6px;",
  list: "display: flex; flex-direction: column; gap: 8px;",
  row: "display: flex; justify-content: space-between; align-items: center; background: rgba(255, 255, 255, 0.03); border: 1px solid rgba(255, 255, 255, 0.03); padding: 8px 12px; border-radius: 6px; gap: 12px;",
  text_column: "display: flex; flex-direction: column; min-width: 0;",
  name: "font-size: 0.82rem; font-weight: 500; color: #ffffff; overflow: hidden; text-overflow: ellipsis; white-space: nowrap;",
  badges: "display: flex; gap: 6px; align-items: center; margin-top: 2px;",
  launch: "width: auto; padding: 4px 10px; font-size: 0.72rem; margin: 0; min-height: unset; height: 28px;",
  cli: "font-size: 0.65rem; background: rgba(245, 158, 11, 0.15); color: #f59e0b; padding: 1px 4px; border-radius: 3px; font-weight: 500;",
  gui: "font-size: 0.65rem; background: rgba(16, 185, 129, 0.15); color: #10b981; padding: 1px 4px; border-radius: 3px; font-weight: 500;",
  primary: "font-size: 0.65rem; background: rgba(59, 130, 246, 0.15); color: #3b82f6; padding: 1px 4px; border-radius: 3px; font-weight: 500;",
};

/** "Choose Launcher": each executable of the application with its kind and its own Launch button. */
export function LauncherChoice(props: { launchers: AppLauncher[]; on_launch: (launcher: AppLauncher) => void }) {
  return (
    <div ref={exact_style(() => STYLE.box)}>
      <div ref={exact_style(() => STYLE.title)}>⚙️ Choose Launcher</div>
      <div ref={exact_style(() => STYLE.list)}>
        <For each={props.launchers}>
          {(launcher) => (
            <div ref={exact_style(() => STYLE.row)}>
              <div ref={exact_style(() => STYLE.text_column)}>
                <span ref={exact_style(() => STYLE.name)}>{launcher.name}</span>
                <div ref={exact_style(() => STYLE.badges)}>
                  <Show
                    when={launcher.is_cli}
                    fallback={<span ref={exact_style(() => STYLE.gui)}>🖥️ GUI App</span>}
                  >
                    <span ref={exact_style(() => STYLE.cli)}>🐚 CLI/Terminal</span>
                  </Show>
                  <Show when={launcher.is_main}>
                    <span ref={exact_style(() => STYLE.primary)}>⭐ Primary</span>
                  </Show>
                </div>
              </div>
              <button class="btn-action primary" ref={exact_style(() => STYLE.launch)} onClick={() => props.on_launch(launcher)}>
                Launch
              </button>
            </div>
          )}
        </For>
      </div>
    </div>
  );
}
