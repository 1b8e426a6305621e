import { render } from "@solidjs/testing-library";
import { createRoot, createSignal } from "solid-js";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { InstalledApp } from "../../services/records";
import type { DrawerActions } from "../actions/drawer_actions";
import { AVATAR_GRADIENTS } from "../logic/avatar";
import { app } from "../logic/test_apps";
import { DetailsDrawer } from "./DetailsDrawer";
import { outline, shape } from "./test_outline";

const STEAM: InstalledApp = app({
  key: "HKLM\\steam",
  name: "Steam",
  publisher: "Valve",
  version: "2.10",
  install_date: "20240115",
  install_location: "C:\\Steam",
  uninstall_string: "C:\\Steam\\uninstall.exe",
  display_icon: "C:\\Steam\\steam.exe",
  disk_size: 1048576,
  uninstall_diagnostic: { can_uninstall: true, reason: "Close running games first." },
  launchers: [
    { name: "steam.exe", path: "C:\\Steam\\steam.exe", is_main: true, is_cli: false },
    { name: "steamcmd.exe", path: "C:\\Steam\\steamcmd.exe", is_main: false, is_cli: true },
  ],
});

let dispose: (() => void) | undefined;
afterEach(() => dispose?.());

function drawer(record: InstalledApp, { running = false, uninstalling = undefined as string | undefined } = {}) {
  const actions = {
    run_launch: vi.fn(), launch_chosen: vi.fn(), run_quit: vi.fn(), run_force_quit: vi.fn(),
    open_folder: vi.fn(), run_uninstall: vi.fn(),
  } satisfies Record<keyof DrawerActions, unknown>;
  const [is_running, set_is_running] = createRoot((d) => {
    dispose = d;
    return createSignal(running);
  });
  const [uninstalling_key, set_uninstalling_key] = createSignal(uninstalling);
  const clear_selection = vi.fn();
  const { container } = render(() => (
    <DetailsDrawer
      app={record}
      selection={{ is_running, clear_selection }}
      uninstall={{ uninstalling_key }}
      actions={actions as unknown as DrawerActions}
    />
  ));
  const root = container.firstElementChild as HTMLElement;
  const button = (text: string) =>
    [...root.querySelectorAll<HTMLButtonElement>("button")].find((b) => b.textContent === text);
  return { root, actions, clear_selection, set_is_running, set_uninstalling_key, button };
}

describe("DetailsDrawer", () => {
  it("has the element tree, texts and inline styles of a fully described application", () => {
    const { root } = drawer(STEAM, { running: true });
    expect(outline(root)).toBe(
      [
        "div.details-drawer",
        "  div.drawer-header",
        '    span.drawer-title-label "Application Info"',
        '    button.btn-close "✕"',
        "  div.drawer-hero",
        `    div.app-avatar.drawer-avatar{background: ${AVATAR_GRADIENTS[1]}} "ST"`,
        '    h2.drawer-app-name "Steam"',
        '    span.drawer-app-pub "Valve"',
        "    span{display: inline-flex; align-items: center; gap: 6px; font-size: 0.72rem; background: rgba(16, 185, 129, 0.12); color: #10b981; padding: 3px 10px; border-radius: 12px; font-weight: 500; margin-top: 6px; border: 1px solid rgba(16, 185, 129, 0.18);} +\"Running\"",
        "      span{width: 5px; height: 5px; background: #10b981; border-radius: 50%; display: inline-block;}",
        "  div.drawer-actions{display: flex; flex-direction: column; gap: 8px; border-bottom: 1px solid rgba(255, 255, 255, 0.05); padding-bottom: 20px;}",
        '    button.btn-action.primary "🚀 Launch App"',
        "    div{display: grid; grid-template-columns: 1fr 1fr; gap: 8px; width: 100%;}",
        '      button.btn-action.secondary "🛑 Quit"',
        '      button.btn-action.danger{background: rgba(239, 68, 68, 0.08); border: 1px solid rgba(239, 68, 68, 0.15); color: #ff6b6b; box-shadow: none;} "⚡ Force Quit"',
        "    div{display: grid; grid-template-columns: 1.2fr 0.8fr; gap: 8px; width: 100%;}",
        '      button.btn-action.secondary "📂 Open Folder"',
        '      button.btn-action.secondary{color: #ff6b6b; border-color: rgba(239, 68, 68, 0.15);} "🗑️ Uninstall"',
        "  div{margin-top: 16px; margin-bottom: 8px; display: flex; flex-direction: column; gap: 8px; background: rgba(0, 0, 0, 0.18); border: 1px solid rgba(255, 255, 255, 0.05); padding: 12px; border-radius: 8px;}",
        '    div{font-size: 0.8rem; font-weight: 600; color: var(--text-secondary); display: flex; align-items: center; gap: 6px;} "⚙️ Choose Launcher"',
        "    div{display: flex; flex-direction: column; gap: 8px;}",
        ...["steam.exe", "steamcmd.exe"].flatMap((name, index) => [
          "      div{display: flex; justify-content: space-between; align-items: center; background: rgba(255, 255, 255, 0.03); border: 1px solid rgba(255, 255, 255, 0.03); padding: 8px 12px; border-radius: 6px; gap: 12px;}",
          "        div{display: flex; flex-direction: column; min-width: 0;}",
          `          span{font-size: 0.82rem; font-weight: 500; color: #ffffff; overflow: hidden; text-overflow: ellipsis; white-space: nowrap;} "${name}"`,
          "          div{display: flex; gap: 6px; align-items: center; margin-top: 2px;}",
          ...(index === 0
            ? [
                '            span{font-size: 0.65rem; background: rgba(16, 185, 129, 0.15); color: #10b981; padding: 1px 4px; border-radius: 3px; font-weight: 500;} "🖥️ GUI App"',
                '            span{font-size: 0.65rem; background: rgba(59, 130, 246, 0.15); color: #3b82f6; padding: 1px 4px; border-radius: 3px; font-weight: 500;} "⭐ Primary"',
              ]
            : ['            span{font-size: 0.65rem; background: rgba(245, 158, 11, 0.15); color: #f59e0b; padding: 1px 4px; border-radius: 3px; font-weight: 500;} "🐚 CLI/Terminal"']),
          '        button.btn-action.primary{width: auto; padding: 4px 10px; font-size: 0.72rem; margin: 0; min-height: unset; height: 28px;} "Launch"',
        ]),
        "  div{margin-top: 10px; background: rgba(245, 158, 11, 0.08); border: 1px solid rgba(245, 158, 11, 0.15); padding: 10px; border-radius: 8px; font-size: 0.78rem; color: #f59e0b; display: flex; gap: 8px; align-items: flex-start;}",
        '    span{font-size: 1rem; line-height: 1;} "ℹ️"',
        '    span "Close running games first."',
        "  div.metadata-section",
        ...[
          ["Version", "2.10"],
          ["Disk Space Usage", "1.0 MB"],
          ["Installation Date", "2024-01-15"],
          ["Installation Folder", "C:\\Steam"],
          ["Registry Key", "HKLM\\steam"],
          ["Uninstall Command", "C:\\Steam\\uninstall.exe"],
        ].flatMap(([label, value]) => ["    div.meta-item", `      span.meta-label "${label}"`, `      span.meta-value "${value}"`]),
      ].join("\n"),
    );
  });

  it("shows Stopped, no quit row, no launcher box and the defaults of a bare record", () => {
    const { root } = drawer(app({ key: "k", name: "Bare Tool", icon_data: "data:image/png;base64,AA==" }));
    expect(shape(root)).toBe(
      [
        "div.details-drawer",
        "  div.drawer-header",
        '    span.drawer-title-label "Application Info"',
        '    button.btn-close "✕"',
        "  div.drawer-hero",
        "    div.app-avatar.drawer-avatar",
        "      img.app-icon-img",
        '    h2.drawer-app-name "Bare Tool"',
        '    span.drawer-app-pub "Unknown Publisher"',
        '    span +"Stopped"',
        "      span",
        "  div.drawer-actions",
        '    button.btn-action.primary disabled "🚀 Launch App"',
        "    div",
        '      button.btn-action.secondary disabled "📂 Open Folder"',
        '      button.btn-action.secondary "🗑️ Uninstall"',
        "  div.metadata-section",
        ...[
          ["Version", "Not available"],
          ["Installation Date", "Not available"],
          ["Installation Folder", "Not available"],
          ["Registry Key", "k"],
          ["Uninstall Command", "Not available"],
        ].flatMap(([label, value]) => ["    div.meta-item", `      span.meta-label "${label}"`, `      span.meta-value "${value}"`]),
      ].join("\n"),
    );
    expect(root.querySelector(".drawer-avatar")!.getAttribute("style")).toBe("");
    const pill = root.querySelector(".drawer-hero > span:last-child")!;
    expect(pill.getAttribute("style")).toBe(
      "display: inline-flex; align-items: center; gap: 6px; font-size: 0.72rem; background: rgba(255, 255, 255, 0.05); color: var(--text-secondary); padding: 3px 10px; border-radius: 12px; font-weight: 500; margin-top: 6px; border: 1px solid rgba(255, 255, 255, 0.05);",
    );
    expect(pill.firstElementChild!.getAttribute("style")).toBe(
      "width: 5px; height: 5px; background: rgba(255, 255, 255, 0.3); border-radius: 50%; display: inline-block;",
    );
  });

  it.each([
    { name: "empty publisher stays empty", fields: { publisher: "" }, selector: ".drawer-app-pub", text: "" },
    { name: "ten-character date as stored", fields: { install_date: "2024-01-15" }, selector: ".meta-item:nth-child(2) .meta-value", text: "2024-01-15" },
    { name: "seven digits as stored", fields: { install_date: "2024011" }, selector: ".meta-item:nth-child(2) .meta-value", text: "2024011" },
    { name: "an empty folder is shown empty", fields: { install_location: "" }, selector: ".meta-item:nth-child(3) .meta-value", text: "" },
  ])("$name", ({ fields, selector, text }) => {
    const { root } = drawer(app({ name: "A", ...fields }));
    expect(root.querySelector(selector)?.textContent).toBe(text);
  });

  it.each([
    {
      name: "cannot be uninstalled, with its reason",
      diagnostic: { can_uninstall: false, reason: "No uninstall command registered." },
      box: ["margin-top: 10px; background: rgba(239, 68, 68, 0.08); border: 1px solid rgba(239, 68, 68, 0.15); padding: 10px; border-radius: 8px; font-size: 0.78rem; color: #ef4444; display: flex; gap: 8px; align-items: flex-start;", "⚠️", "No uninstall command registered."],
    },
    {
      name: "cannot be uninstalled, no reason: an empty message",
      diagnostic: { can_uninstall: false },
      box: ["margin-top: 10px; background: rgba(239, 68, 68, 0.08); border: 1px solid rgba(239, 68, 68, 0.15); padding: 10px; border-radius: 8px; font-size: 0.78rem; color: #ef4444; display: flex; gap: 8px; align-items: flex-start;", "⚠️", ""],
    },
    { name: "can be uninstalled, no reason: no box", diagnostic: { can_uninstall: true }, box: null },
  ])("diagnostic box: $name", ({ diagnostic, box }) => {
    const { root, button } = drawer(app({ name: "A", uninstall_diagnostic: diagnostic }));
    const found = root.querySelector(".drawer-actions + div:not(.metadata-section)");
    expect(found && [found.getAttribute("style"), ...[...found.children].map((c) => c.textContent)]).toEqual(box);
    expect(button("🗑️ Uninstall")!.disabled).toBe(!diagnostic.can_uninstall);
  });

  // Launch, Quit, Force Quit, Open Folder, Uninstall; null where the button is absent.
  it.each([
    { name: "icon only", fields: { display_icon: "x.exe" }, running: false, busy: undefined, disabled: [false, null, null, true, false], label: "🗑️ Uninstall" },
    { name: "folder only", fields: { install_location: "C:\\A" }, running: true, busy: undefined, disabled: [false, false, false, false, false], label: "🗑️ Uninstall" },
    { name: "folder of spaces counts as a folder", fields: { install_location: "   " }, running: false, busy: undefined, disabled: [false, null, null, false, false], label: "🗑️ Uninstall" },
    { name: "neither icon nor folder", fields: { install_location: "" }, running: false, busy: undefined, disabled: [true, null, null, true, false], label: "🗑️ Uninstall" },
    { name: "this one uninstalling", fields: { display_icon: "x", install_location: "C:\\A" }, running: true, busy: "A", disabled: [true, true, true, true, true], label: "⏳..." },
    { name: "another one uninstalling", fields: { display_icon: "x", install_location: "C:\\A" }, running: true, busy: "B", disabled: [true, true, true, true, true], label: "🗑️ Uninstall" },
  ])("button states: $name", ({ fields, running, busy, disabled, label }) => {
    const { button } = drawer(app({ name: "A", ...fields }), { running, uninstalling: busy });
    const states = ["🚀 Launch App", "🛑 Quit", "⚡ Force Quit", "📂 Open Folder", label].map((text) => button(text)?.disabled ?? null);
    expect(states).toEqual(disabled);
  });

  it("each button hands the record to its action; the launcher rows stay enabled during an uninstall", () => {
    const { root, actions, clear_selection, button, set_uninstalling_key, set_is_running } = drawer(STEAM, { running: true });
    button("🚀 Launch App")!.click();
    button("🛑 Quit")!.click();
    button("⚡ Force Quit")!.click();
    button("📂 Open Folder")!.click();
    button("🗑️ Uninstall")!.click();
    const rows = [...root.querySelectorAll<HTMLButtonElement>("button")].filter((b) => b.textContent === "Launch");
    rows[1].click();
    for (const action of ["run_launch", "run_quit", "run_force_quit", "open_folder", "run_uninstall"] as const) {
      expect(actions[action]).toHaveBeenCalledWith(STEAM);
    }
    expect(actions.launch_chosen).toHaveBeenCalledWith(STEAM, STEAM.launchers[1]);

    set_uninstalling_key("HKLM\\steam");
    expect(rows.map((b) => b.disabled)).toEqual([false, false]);
    button("⏳...")!.click();
    expect(actions.run_uninstall).toHaveBeenCalledTimes(1);

    set_is_running(false);
    expect(button("🛑 Quit")).toBeUndefined();
    button("✕")!.click();
    expect(clear_selection).toHaveBeenCalledOnce();
  });
});
