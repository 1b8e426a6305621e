import { render } from "@solidjs/testing-library";
import { afterEach, describe, expect, it } from "vitest";
import { app } from "../logic/test_apps";
import { loaded_stores } from "../test_state";
import { RecentsPanel } from "./RecentsPanel";

const CATALOGUE = [
  app({ name: "Steam", key: "steam", publisher: "Valve" }),
  app({ name: "Tool", key: "tool", can_execute: false, icon_data: "data:image/png;base64,AA==" }),
];

let cleanup: (() => void) | undefined;
afterEach(() => cleanup?.());

async function panel(stored: string | undefined) {
  const setup = loaded_stores(CATALOGUE, stored === undefined ? {} : { recents_history: stored });
  cleanup = setup.dispose;
  await setup.ready;
  const { recents, catalogue, selection } = setup.stores;
  const { container } = render(() => <RecentsPanel recents={recents} catalogue={catalogue} selection={selection} />);
  const names = () => [...container.querySelectorAll(".recent-name")].map((n) => n.textContent);
  return { ...setup, container, names };
}

describe("RecentsPanel", () => {
  it.each([
    { stored: undefined, panel: false, names: [] },
    { stored: "", panel: false, names: [] },
    { stored: "gone", panel: true, names: [] },
    { stored: "tool||gone|steam|", panel: true, names: ["Tool", "Steam"] },
  ])("stored '$stored'", async ({ stored, panel: shown, names: expected }) => {
    const { container, names } = await panel(stored);
    expect(container.querySelector(".recents-panel") !== null).toBe(shown);
    expect(names()).toEqual(expected);
    if (shown) expect(container.querySelector(".recents-panel > .filter-label")?.textContent).toBe("Recent Actions");
  });

  it("lists applications that the filters hide, with the icon or the initials", async () => {
    const { container } = await panel("tool|steam");
    const avatars = [...container.querySelectorAll(".recent-avatar")];
    expect(avatars.map((a) => a.getAttribute("style"))).toEqual(["", expect.stringMatching(/^background: linear-gradient/)]);
    expect(avatars.map((a) => a.textContent)).toEqual(["", "ST"]);
  });

  it("× removes the key and saves, without selecting; a click on the item selects a copy", async () => {
    const { container, names, stores: { selection }, items } = await panel("steam|tool");
    const [steam, tool] = [...container.querySelectorAll<HTMLElement>(".recent-item")];
    steam.querySelector<HTMLElement>(".btn-remove-recent")!.click();
    expect(names()).toEqual(["Tool"]);
    expect(items.get("recents_history")).toBe("tool");
    expect(selection.selected_app()).toBeUndefined();

    tool.click();
    expect(selection.selected_app()).toEqual(CATALOGUE[1]);
    expect(selection.selected_app()).not.toBe(CATALOGUE[1]);
    expect(container.querySelector(".recent-item")?.className).toBe("recent-item selected");

    tool.querySelector<HTMLElement>(".btn-remove-recent")!.click();
    expect(container.querySelector(".recents-panel")).toBeNull();
    expect(items.get("recents_history")).toBe("");
  });
});
