import { render } from "@solidjs/testing-library";
import { afterEach, describe, expect, it, vi } from "vitest";
import { app } from "../logic/test_apps";
import { loaded_stores } from "../test_state";
import { AppsPage } from "./AppsPage";
import { FIRST_CARDS } from "./card_reveal";

let cleanup: (() => void) | undefined;
afterEach(() => cleanup?.());

async function page(apps = [app({ name: "Steam" })]) {
  const setup = loaded_stores(apps);
  cleanup = setup.dispose;
  const { catalogue, filters, notices, selection } = setup.stores;
  const { container } = render(() => <AppsPage catalogue={catalogue} filters={filters} notices={notices} selection={selection} />);
  const roots = () => [...container.children].map((c) => c.className || (c.getAttribute("style")?.includes("color: #ef4444;") ? "red" : "green"));
  return { ...setup, container, roots };
}

describe("AppsPage", () => {
  it("header texts, and Refresh disabled until the catalogue is loaded", async () => {
    const { container, ready } = await page();
    expect(container.querySelector(".header-title")?.textContent).toBe("Installed Applications");
    expect(container.querySelector(".header-subtitle")?.textContent).toBe("Manage and inspect local Windows applications");
    const refresh = container.querySelector<HTMLButtonElement>(".btn-refresh")!;
    expect([refresh.textContent?.trim(), refresh.disabled]).toEqual(["🔄 Refresh", true]);
    expect(container.querySelector(".cards-scroll-container p")?.textContent).toBe("Scanning system registry...");
    await ready;
    expect(refresh.disabled).toBe(false);
  });

  it("shows the red and then the green banner in their slots, each closed by its ×", async () => {
    const { stores: { notices }, roots, container, ready } = await page();
    await ready;
    expect(roots()).toEqual(["header", "cards-scroll-container"]);
    notices.set_error_message("");
    notices.set_success_message("Done");
    expect(roots()).toEqual(["header", "red", "green", "cards-scroll-container"]);
    container.children[1].querySelector("button")!.click();
    expect(notices.error_message()).toBeUndefined();
    expect(roots()).toEqual(["header", "green", "cards-scroll-container"]);
  });

  it("an empty catalogue shows the empty state, not a grid", async () => {
    const { container, ready } = await page([]);
    await ready;
    const empty = container.querySelector(".cards-scroll-container > .empty-state")!;
    expect([...empty.children].map((c) => [c.className, c.textContent])).toEqual([
      ["empty-icon", "🔎"],
      ["", "No applications match your search query."],
    ]);
    expect(container.querySelector(".apps-grid")).toBeNull();
  });

  it("a card that a search hid comes back as the same element, still following the selection", async () => {
    const apps = [app({ name: "Steam" }), app({ name: "Spotify" }), app({ name: "Chrome" })];
    const { stores: { filters, selection }, container, ready } = await page(apps);
    await ready;
    const cards = () => [...container.querySelectorAll(".app-card")];
    const before = cards();
    expect(before.map((c) => c.querySelector(".app-name-text")?.textContent)).toEqual(["Chrome", "Spotify", "Steam"]);
    filters.set_search_query("steam");
    expect(cards()).toEqual([before[2]]);
    filters.set_search_query("");
    expect(cards()).toHaveLength(3);
    cards().forEach((card, i) => expect(card).toBe(before[i]));
    selection.select_app(apps[1]);
    expect(cards().map((c) => c.className)).toEqual(["app-card", "app-card selected", "app-card"]);

    // Regrouped, each record is shown once, in its new group.
    filters.set_group_by("none");
    expect(container.querySelectorAll(".apps-grid")).toHaveLength(1);
    expect(new Set(cards()).size).toBe(3);
    filters.set_group_by("alphabet");
    expect(cards().map((c) => c.querySelector(".app-name-text")?.textContent)).toEqual(["Chrome", "Spotify", "Steam"]);
  });

  it("a record that leaves the catalogue takes its card with it", async () => {
    const { stores: { catalogue }, container, ready } = await page([app({ name: "Steam" }), app({ name: "Chrome" })]);
    await ready;
    const [chrome] = [...container.querySelectorAll(".app-card")];
    catalogue.set_installed_apps([app({ name: "Chrome", version: "2" })]);
    const [card] = [...container.querySelectorAll(".app-card")];
    expect(card).not.toBe(chrome);
    expect(card.querySelector(".version-badge")?.textContent).toBe("2");
  });

  it("a large catalogue comes on the page in parts, ending with every card in group order", async () => {
    const apps = Array.from({ length: FIRST_CARDS * 2 }, (_, i) => app({ name: `${"ABC"[i % 3]}pp ${String(i).padStart(3, "0")}` }));
    const { container, ready } = await page(apps);
    await ready;
    const names = () => [...container.querySelectorAll(".app-card .app-name-text")].map((n) => n.textContent);
    expect(names()).toHaveLength(FIRST_CARDS);
    const in_order = apps.map((a) => a.name).sort();
    await vi.waitFor(() => expect(names()).toEqual(in_order), { timeout: 30_000 });
    expect([...container.querySelectorAll(".group-count")].map((c) => c.textContent)).toEqual(Array(3).fill(`${apps.length / 3} apps`));
  });
});
