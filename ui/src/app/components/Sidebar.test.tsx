import { fireEvent, render } from "@solidjs/testing-library";
import { afterEach, describe, expect, it } from "vitest";
import { app } from "../logic/test_apps";
import { loaded_stores } from "../test_state";
import { Sidebar } from "./Sidebar";

const CATALOGUE = [
  app({ name: "Steam" }),
  app({ name: "Tool", can_execute: false }),
  app({ name: "NVIDIA Driver" }),
];

let cleanup: (() => void) | undefined;
afterEach(() => cleanup?.());

async function sidebar() {
  const setup = loaded_stores(CATALOGUE);
  cleanup = setup.dispose;
  await setup.ready;
  const { filters, catalogue, recents, selection, settings } = setup.stores;
  const { container } = render(() => (
    <Sidebar filters={filters} catalogue={catalogue} recents={recents} selection={selection} settings={settings} />
  ));
  const stats = () => [...container.querySelectorAll(".stat-card")].map((c) => c.textContent);
  return { ...setup.stores, container, stats };
}

describe("Sidebar", () => {
  it("has the brand, the search box and the two selects with their options in order", async () => {
    const { container } = await sidebar();
    const brand = container.querySelector<HTMLImageElement>("img.brand-icon")!;
    expect([brand.alt, brand.getAttribute("style")]).toEqual(["Vantrel Logo", "background: transparent; object-fit: contain;"]);
    expect(container.querySelector(".brand-name")?.textContent).toBe("Vantrel");
    expect(container.querySelector<HTMLInputElement>("input.search-input")?.placeholder).toBe("Search apps...");
    const selects = [...container.querySelectorAll("select.select-custom")].map((select) => ({
      label: select.previousElementSibling?.textContent,
      value: (select as HTMLSelectElement).value,
      options: [...select.querySelectorAll("option")].map((o) => [o.value, o.textContent]),
    }));
    expect(selects).toEqual([
      {
        label: "Sort By",
        value: "name_asc",
        options: [
          ["name_asc", "Name (A-Z)"],
          ["name_desc", "Name (Z-A)"],
          ["publisher", "Publisher"],
          ["date_newest", "Install Date (Newest)"],
          ["size_desc", "Size (Largest)"],
          ["size_asc", "Size (Smallest)"],
        ],
      },
      {
        label: "Group By",
        value: "alphabet",
        options: [["none", "None"], ["alphabet", "Alphabet"], ["company", "Company"], ["type", "App Type"]],
      },
    ]);
  });

  it("each check box flips its filter on change, and the counts follow", async () => {
    const { container, filters, stats } = await sidebar();
    const boxes = [...container.querySelectorAll<HTMLInputElement>("input[type=checkbox]")];
    expect(boxes.map((b) => [b.checked, b.nextElementSibling?.textContent])).toEqual([
      [true, "Launchable Only"],
      [true, "Hide System & Drivers"],
    ]);
    expect(stats()).toEqual(["1Found Apps", "3Total Installed Apps"]);
    fireEvent.change(boxes[0]);
    expect([filters.launchable_only(), boxes[0].checked]).toEqual([false, false]);
    fireEvent.change(boxes[1]);
    expect(stats()).toEqual(["3Found Apps", "3Total Installed Apps"]);
    fireEvent.change(boxes[1]);
    expect([filters.hide_system(), boxes[1].checked]).toEqual([true, true]);
  });

  it("search and selects write their state untrimmed", async () => {
    const { container, filters, stats } = await sidebar();
    const input = container.querySelector<HTMLInputElement>("input.search-input")!;
    input.value = " STEAM";
    fireEvent.input(input);
    expect(filters.search_query()).toBe(" STEAM");
    expect(stats()[0]).toBe("0Found Apps");
    const [sort, group] = [...container.querySelectorAll<HTMLSelectElement>("select")];
    sort.value = "size_desc";
    fireEvent.change(sort);
    group.value = "type";
    fireEvent.change(group);
    expect([filters.sort_by(), filters.group_by()]).toEqual(["size_desc", "type"]);
  });

  it("Settings marks itself active and closes the drawer", async () => {
    const { container, selection } = await sidebar();
    const button = container.querySelector<HTMLButtonElement>(".sidebar-settings > button")!;
    expect([button.className, button.textContent?.trim()]).toEqual(["btn-settings", "⚙️ Settings"]);
    selection.select_app(CATALOGUE[0]);
    button.click();
    expect([button.className, selection.selected_app()]).toEqual(["btn-settings active", undefined]);
    button.click();
    expect(button.className).toBe("btn-settings");
  });
});
