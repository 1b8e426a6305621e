import { render } from "@solidjs/testing-library";
import { createRoot } from "solid-js";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { use_bridge } from "../../services/bridge";
import { fake_bridge, settle, type FakeBridge } from "../../services/test_bridge";
import { create_notices_store, type NoticesStore } from "../stores/notices";
import { create_uninstall_store, type Leftovers, type UninstallStore } from "../stores/uninstall";
import { LeftoversDialog } from "./LeftoversDialog";
import { outline } from "./test_outline";

const LEFTOVERS: Leftovers = {
  app_name: "O'Brien Tools",
  paths: ["C:\\Users\\a\\AppData\\Local\\OBrien", "C:\\Users\\a\\AppData\\Roaming\\OBrien", "C:\\Users\\a\\Documents\\OBrien"],
};

let host: FakeBridge;
let notices: NoticesStore;
let uninstall: UninstallStore;
let dispose: () => void;

beforeEach(() => {
  host = fake_bridge();
  createRoot((d) => {
    dispose = d;
    notices = create_notices_store();
    uninstall = create_uninstall_store();
  });
  uninstall.set_leftovers(LEFTOVERS);
  notices.set_error_message("red");
  notices.set_success_message("green");
});
afterEach(() => {
  dispose();
  use_bridge(null);
});

function dialog(leftovers = LEFTOVERS) {
  const { container } = render(() => <LeftoversDialog leftovers={leftovers} notices={notices} uninstall={uninstall} />);
  const root = container.firstElementChild as HTMLElement;
  const button = (text: string) => [...root.querySelectorAll<HTMLButtonElement>("button")].find((b) => b.textContent === text)!;
  return { root, button };
}

describe("LeftoversDialog", () => {
  it("names the application in single quotes and lists every folder in the host's order", () => {
    const { root } = dialog();
    expect(outline(root)).toBe(
      [
        "div.modal-overlay",
        "  div.modal-content",
        "    div.modal-header",
        '      h3.modal-title "🗑️ Clean Leftover Files"',
        '      button.btn-close "✕"',
        "    div.modal-body",
        `      p "The uninstaller for 'O'Brien Tools' finished, but leftover folders were detected on your system. We can safely remove them for you:"`,
        "      div.leftovers-list",
        ...LEFTOVERS.paths.map((path) => `        div.leftover-item "${path}"`),
        '      p{font-size: 0.76rem; color: #ff99a4; margin-top: 4px;} "⚠️ Warning: This will permanently delete the directories listed above."',
        "    div.modal-footer",
        '      button.btn-action.secondary{width: auto;} "Cancel"',
        '      button.btn-action.danger{width: auto;} "Clean Up Leftovers"',
      ].join("\n"),
    );
  });

  it.each(["Cancel", "✕"])("%s closes without a command and leaves both banners", (text) => {
    dialog().button(text).click();
    expect([uninstall.leftovers(), notices.error_message(), notices.success_message(), host.calls])
      .toEqual([undefined, "red", "green", []]);
  });

  it("Clean Up sends the listed paths and closes when the host answers", async () => {
    host.hold("delete_leftovers");
    dialog().button("Clean Up Leftovers").click();
    await settle();
    expect(host.held("delete_leftovers").map((c) => c.args)).toEqual([{ paths: LEFTOVERS.paths }]);
    expect(uninstall.leftovers()).toBe(LEFTOVERS);
    host.release("delete_leftovers", { success: true });
    await settle();
    expect([uninstall.leftovers(), notices.error_message(), notices.success_message()])
      .toEqual([undefined, undefined, "Leftovers cleaned successfully!"]);
  });
});
