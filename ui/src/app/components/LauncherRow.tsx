import { For, Show } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { LauncherAction } from "../actions/launcher_actions";
import { AppAvatar } from "./AppAvatar";
import { exact_style } from "./exact_style";

const STYLE = {
  row: "display: flex; justify-content: space-between; align-items: center; width: 100%; gap: 12px; cursor: pointer;",
  left: "display: flex; align-items: center; gap: 10px; min-width: 0; flex-grow: 1;",
  bar: "display: flex; gap: 6px; align-items: center; flex-shrink: 0; padding-left: 8px;",
};

const BUTTONS: { text: string; class: string; title: string; style?: string; action: LauncherAction }[] = [
  {
    text: "🚀 Launch",
    class: "launcher-action-btn",
    title: "Launch App [Enter]",
    style: "background: var(--accent-bg-solid); color: #ffffff; border-color: rgba(255, 255, 255, 0.08);",
    action: "launch",
  },
  { text: "📂 Folder", class: "launcher-action-btn", title: "Open Folder [Shift+Enter]", action: "open_folder" },
  { text: "🛑 Quit", class: "launcher-action-btn", title: "Quit [Ctrl+Q]", action: "quit" },
  { text: "⚡ Force", class: "launcher-action-btn", title: "Force Quit [Ctrl+Shift+Q]", action: "force_quit" },
  { text: "🗑️ Uninstall", class: "launcher-action-btn danger-style", title: "Uninstall [Ctrl+Del]", action: "uninstall" },
];

/** One result: avatar, name and publisher; the highlighted row also has its action bar. */
export function LauncherRow(props: {
  app: InstalledApp;
  active: boolean;
  on_hover: () => void;
  on_action: (action: LauncherAction) => void;
}) {
  return (
    <div
      class={props.active ? "launcher-item active" : "launcher-item"}
      ref={exact_style(() => STYLE.row)}
      onMouseEnter={() => props.on_hover()}
      onClick={() => props.on_action("launch")}
    >
      <div ref={exact_style(() => STYLE.left)}>
        <AppAvatar class="launcher-avatar" app={props.app} />
        <div class="launcher-item-meta">
          <span class="launcher-item-name">{props.app.name}</span>
          <span class="launcher-item-pub">{props.app.publisher ?? "Unknown Publisher"}</span>
        </div>
      </div>
      <Show when={props.active}>
        {/* A click on the bar stops here, so a button never also launches through the row. */}
        <div class="launcher-actions-bar" ref={exact_style(() => STYLE.bar)} onClick={(event) => event.stopPropagation()}>
          <For each={BUTTONS}>
            {(button) =>
              button.style === undefined ? (
                <button class={button.class} title={button.title} onClick={() => props.on_action(button.action)}>
                  {button.text}
                </button>
              ) : (
                <button
                  class={button.class}
                  title={button.title}
                  ref={exact_style(() => button.style!)}
                  onClick={() => props.on_action(button.action)}
                >
                  {button.text}
                </button>
              )
            }
          </For>
        </div>
      </Show>
    </div>
  );
}
