import { fireEvent, render } from "@solidjs/testing-library";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { use_bridge } from "../../services/bridge";
import { fake_bridge, settle, type FakeBridge } from "../../services/test_bridge";
import { outline } from "../components/test_outline";
import { create_recents_store } from "../stores/recents";
import { memory_storage } from "../test_state";
import { LauncherView } from "./LauncherView";

// As the host sends them: sorted by lowercased name, absent values null.
const record = (key: string, name: string, fields: Record<string, unknown> = {}) => ({
  key, name, version: null, publisher: null, install_date: null, install_location: null, uninstall_string: null,
  display_icon: null, icon_data: null, can_execute: true, uninstall_diagnostic: { can_uninstall: true, reason: null },
  disk_size: null, launchers: [], ...fields,
});
const CATALOGUE = [
  record("alpha", "Alpha", { publisher: "Acme", install_location: "C:\\Alpha", version: "7.7.7" }),
  record("beta", "Beta", { display_icon: "C:\\Beta\\beta.exe", uninstall_string: "C:\\Beta\\un.exe" }),
  record("chrome", "Chrome", { publisher: "Google", icon_data: "data:image/png;base64,AA==" }),
  record("delta", "Delta", { can_execute: false }),
  record("echo", "Echo"),
  record("foxtrot", "Foxtrot"),
  record("golf", "Golf"),
];

let host: FakeBridge;
let items: Map<string, string>;

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  host = fake_bridge({ get_installed_apps: CATALOGUE, launch_app: { success: true } });
});
afterEach(() => {
  use_bridge(null);
  vi.restoreAllMocks();
});

async function launcher(stored: Record<string, string> = {}) {
  const memory = memory_storage(stored);
  items = memory.items;
  const recents = create_recents_store(memory.storage);
  const { container } = render(() => <LauncherView recents={recents} />);
  await settle();
  const box = container.querySelector<HTMLElement>(".launcher-container")!;
  const input = container.querySelector<HTMLInputElement>(".launcher-input")!;
  const names = () => [...container.querySelectorAll(".launcher-item-name")].map((n) => n.textContent);
  const active = () => container.querySelector(".launcher-item.active .launcher-item-name")?.textContent;
  const type = (text: string) => {
    input.value = text;
    fireEvent.input(input);
  };
  const key = (key: string, modifiers: KeyboardEventInit = {}) => fireEvent.keyDown(input, { key, ...modifiers });
  return { container, box, input, names, active, type, key, recents };
}

/** Commands after the page's load, with their arguments. */
const sent = () => host.calls.slice(1);

describe("LauncherView", () => {
  it("loads the catalogue once and shows the first five launchable results, the first one active", async () => {
    const { container } = await launcher();
    expect(host.calls).toEqual([{ cmd: "get_installed_apps", args: null }]);
    expect(container.firstElementChild!.tagName).toBe("LINK");
    const box = container.querySelector(".launcher-container")!;
    const [first, second] = [...box.querySelectorAll(".launcher-item")];
    expect(outline(box.querySelector(".launcher-search-box")!)).toBe(
      ['div.launcher-search-box', '  span.launcher-search-icon "🔍"', "  input.launcher-input"].join("\n"),
    );
    const input = box.querySelector("input")!;
    expect([input.type, input.placeholder, input.hasAttribute("autofocus"), input.value]).toEqual(["text", "Type app name to launch...", true, ""]);
    expect(outline(first)).toBe(
      [
        "div.launcher-item.active{display: flex; justify-content: space-between; align-items: center; width: 100%; gap: 12px; cursor: pointer;}",
        "  div{display: flex; align-items: center; gap: 10px; min-width: 0; flex-grow: 1;}",
        '    div.launcher-avatar{background: linear-gradient(135deg, #11998e 0%, #38ef7d 100%)} "AL"',
        "    div.launcher-item-meta",
        '      span.launcher-item-name "Alpha"',
        '      span.launcher-item-pub "Acme"',
        "  div.launcher-actions-bar{display: flex; gap: 6px; align-items: center; flex-shrink: 0; padding-left: 8px;}",
        '    button.launcher-action-btn{background: var(--accent-bg-solid); color: #ffffff; border-color: rgba(255, 255, 255, 0.08);} "🚀 Launch"',
        '    button.launcher-action-btn "📂 Folder"',
        '    button.launcher-action-btn "🛑 Quit"',
        '    button.launcher-action-btn "⚡ Force"',
        '    button.launcher-action-btn.danger-style "🗑️ Uninstall"',
      ].join("\n"),
    );
    expect([...first.querySelectorAll("button")].map((b) => b.title)).toEqual([
      "Launch App [Enter]", "Open Folder [Shift+Enter]", "Quit [Ctrl+Q]", "Force Quit [Ctrl+Shift+Q]", "Uninstall [Ctrl+Del]",
    ]);
    expect([second.className, second.querySelector(".launcher-item-pub")?.textContent, second.querySelector(".launcher-actions-bar")])
      .toEqual(["launcher-item", "Unknown Publisher", null]);
    const chrome = box.querySelectorAll(".launcher-item")[2];
    expect([chrome.querySelector(".launcher-avatar")!.getAttribute("style"), chrome.querySelector("img.app-icon-img")?.getAttribute("alt")]).toEqual(["", "Chrome"]);
    expect([...box.querySelectorAll(".launcher-item-name")].map((n) => n.textContent)).toEqual(["Alpha", "Beta", "Chrome", "Echo", "Foxtrot"]);
  });

  it("arrows move the highlight with wrap-around; typing filters and goes back to the first row", async () => {
    const { key, active, type, names } = await launcher();
    key("ArrowUp");
    expect(active()).toBe("Foxtrot");
    key("ArrowDown", { shiftKey: true });
    expect(active()).toBe("Alpha");
    key("ArrowDown");
    key("ArrowDown");
    expect(active()).toBe("Chrome");
    type("h");
    expect([names(), active()]).toEqual([["Alpha", "Chrome", "Echo"], "Alpha"]);
    type("7.7");
    expect(names()).toEqual([]);
    expect(sent()).toEqual([]);
  });

  const APP_ARGS = { appKey: "beta", installLocation: "", displayIcon: "C:\\Beta\\beta.exe", appName: "Beta" };
  it.each([
    { keys: [["Enter"]], cmd: "launch_app", args: APP_ARGS },
    { keys: [["Enter", { ctrlKey: true }]], cmd: "launch_app", args: APP_ARGS },
    { keys: [["Enter", { shiftKey: true }]], cmd: "open_app_folder", args: { installLocation: "" } },
    { keys: [["q", { ctrlKey: true }]], cmd: "quit_app", args: APP_ARGS },
    { keys: [["Q", { ctrlKey: true, shiftKey: true }]], cmd: "force_quit_app", args: APP_ARGS },
    { keys: [["Delete", { ctrlKey: true }]], cmd: "uninstall_app", args: { uninstallString: "C:\\Beta\\un.exe", appName: "Beta" } },
    { keys: [["Backspace", { ctrlKey: true }]], cmd: "uninstall_app", args: { uninstallString: "C:\\Beta\\un.exe", appName: "Beta" } },
    { keys: [["Delete", { ctrlKey: true, shiftKey: true }]], cmd: "uninstall_app", args: { uninstallString: "C:\\Beta\\un.exe", appName: "Beta" } },
  ])("$cmd by $keys on the second row, then hide_launcher and an empty query", async ({ keys, cmd, args }) => {
    const { key, type, input, active, names } = await launcher();
    type("e");
    key("ArrowDown");
    expect(active()).toBe("Beta");
    for (const [name, modifiers] of keys as [string, KeyboardEventInit?][]) key(name, modifiers);
    await settle();
    expect(sent()).toEqual([{ cmd, args }, { cmd: "hide_launcher", args: null }]);
    expect([input.value, active()]).toEqual(["", names()[0]]);
    expect(names()[0]).toBe(cmd === "launch_app" ? "Beta" : "Alpha");
  });

  it.each([["q"], ["Q", { shiftKey: true }], ["Delete"], ["Backspace", { shiftKey: true }], ["a", { ctrlKey: true }], ["Tab"]])(
    "%s %o does nothing",
    async (name, modifiers?: KeyboardEventInit) => {
      const { key, active } = await launcher();
      key("ArrowDown");
      key(name, modifiers);
      await settle();
      expect([sent(), active()]).toEqual([[], "Beta"]);
    },
  );

  it("Escape only hides: the query and the highlight stay", async () => {
    const { key, type, input, active } = await launcher();
    type("e");
    key("ArrowDown");
    key("Escape", { ctrlKey: true });
    await settle();
    expect(sent()).toEqual([{ cmd: "hide_launcher", args: null }]);
    expect([input.value, active()]).toEqual(["e", "Beta"]);
  });

  it("with no result: the empty text, and every key but Escape does nothing", async () => {
    const { key, type, container } = await launcher();
    type("zzz");
    expect(container.querySelector(".launcher-empty")?.textContent).toBe("No executable apps found.");
    expect(container.querySelector(".launcher-results-list")).toBeNull();
    for (const name of ["ArrowDown", "ArrowUp", "Enter"]) key(name);
    key("q", { ctrlKey: true });
    key("Delete", { ctrlKey: true });
    key("Escape");
    await settle();
    expect(sent()).toEqual([{ cmd: "hide_launcher", args: null }]);
  });

  it("a failing launch still goes first in the recent list; the other actions leave it alone", async () => {
    host.answer("launch_app", null);
    host.answer("quit_app", { success: false, error: "not running" });
    const { key, names, type } = await launcher({ recents_history: "golf" });
    expect(names()).toEqual(["Golf", "Alpha", "Beta", "Chrome", "Echo"]);
    type("cho");
    key("Enter");
    await settle();
    expect([items.get("recents_history"), names()]).toEqual(["echo|golf", ["Echo", "Golf", "Alpha", "Beta", "Chrome"]]);
    key("ArrowDown");
    key("q", { ctrlKey: true });
    await settle();
    expect(items.get("recents_history")).toBe("echo|golf");
    expect(sent().map((c) => c.cmd)).toEqual(["launch_app", "hide_launcher", "quit_app", "hide_launcher"]);
  });

  it("the pointer highlights a row and a click launches it; a click on the bar runs only its button", async () => {
    const { container, active } = await launcher();
    const rows = () => [...container.querySelectorAll<HTMLElement>(".launcher-item")];
    fireEvent.mouseEnter(rows()[3]);
    expect(active()).toBe("Echo");
    rows()[3].querySelector<HTMLElement>(".launcher-item-meta")!.click();
    await settle();
    expect(sent().map((c) => c.cmd)).toEqual(["launch_app", "hide_launcher"]);
    expect((sent()[0].args as { appKey: string }).appKey).toBe("echo");

    host.calls.splice(1);
    const bar = container.querySelector<HTMLElement>(".launcher-item.active .launcher-actions-bar")!;
    bar.querySelector<HTMLElement>('[title="Open Folder [Shift+Enter]"]')!.click();
    bar.click();
    await settle();
    expect(sent().map((c) => c.cmd)).toEqual(["open_app_folder", "hide_launcher"]);
  });

  it("keeps the keys in the box: from the start, a press beside it, an action done, the window losing or getting the focus", async () => {
    const { container, input } = await launcher();
    expect(document.activeElement).toBe(input);
    const button = container.querySelector<HTMLElement>('.launcher-item.active [title="Open Folder [Shift+Enter]"]')!;
    // A press on a row or a button does not take the focus (the click still comes); one in the box is the box's.
    expect([fireEvent.mouseDown(button), fireEvent.mouseDown(container.querySelector(".launcher-item-name")!), fireEvent.mouseDown(input)])
      .toEqual([false, false, true]);
    // Enter on a focused button is the button's: its click runs its action, the container adds none.
    button.focus();
    fireEvent.keyDown(button, { key: "Enter" });
    await settle();
    expect(sent()).toEqual([]);
    button.click();
    await settle();
    expect([sent().map((c) => c.cmd), document.activeElement]).toEqual([["open_app_folder", "hide_launcher"], input]);
    for (const event of ["blur", "focus"]) {
      container.querySelector<HTMLElement>(".launcher-item.active button")!.focus();
      window.dispatchEvent(new FocusEvent(event));
      expect(document.activeElement, event).toBe(input);
    }
  });

  it("handles the keys it acts on and lone modifiers; typing and Tab are the box's", async () => {
    const { input } = await launcher();
    const keys = ["ArrowDown", "Escape", "Alt", "Shift", "a", "Tab", "Backspace"];
    expect(keys.map((key) => [key, fireEvent.keyDown(input, { key })])).toEqual(
      keys.map((key) => [key, !["ArrowDown", "Escape", "Alt", "Shift"].includes(key)]),
    );
  });

  it("an uninstall shows nothing and reloads nothing, whatever the host found", async () => {
    host.answer("uninstall_app", ["C:\\Users\\a\\AppData\\Local\\Alpha"]);
    const { key, container } = await launcher();
    key("Delete", { ctrlKey: true });
    await settle();
    expect(sent().map((c) => c.cmd)).toEqual(["uninstall_app", "hide_launcher"]);
    expect(container.querySelector(".modal-overlay")).toBeNull();
    expect(host.of("get_installed_apps")).toHaveLength(1);
  });

  it("a second action while one waits runs to its end too", async () => {
    host.hold("launch_app");
    const { key, input } = await launcher();
    key("Enter");
    key("Enter");
    await settle();
    expect(host.held("launch_app")).toHaveLength(2);
    host.release("launch_app");
    host.release("launch_app");
    await settle();
    expect(host.of("hide_launcher")).toHaveLength(2);
    expect(input.value).toBe("");
  });
});
