import { render } from "@solidjs/testing-library";
import { afterEach, describe, expect, it } from "vitest";
import { app } from "../logic/test_apps";
import { loaded_stores } from "../test_state";
import { AppsPage } from "./AppsPage";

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
});
