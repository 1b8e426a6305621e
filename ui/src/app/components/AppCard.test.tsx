import { render } from "@solidjs/testing-library";
import { describe, expect, it, vi } from "vitest";
import type { InstalledApp } from "../../services/records";
import { AVATAR_GRADIENTS } from "../logic/avatar";
import { app } from "../logic/test_apps";
import { AppCard } from "./AppCard";

function card(record: InstalledApp, selected = false) {
  const on_select = vi.fn();
  const { container } = render(() => <AppCard app={record} selected={selected} on_select={on_select} />);
  return { root: container.firstElementChild as HTMLElement, on_select };
}

const text = (root: Element, selector: string) => root.querySelector(selector)?.textContent ?? null;

describe("AppCard", () => {
  it.each([
    { name: "no publisher", fields: {}, publisher: "Unknown Publisher" },
    { name: "empty publisher", fields: { publisher: "" }, publisher: "" },
    { name: "a publisher", fields: { publisher: "Valve" }, publisher: "Valve" },
  ])("publisher line with $name", ({ fields, publisher }) => {
    const { root } = card(app({ name: "Steam", ...fields }));
    expect(text(root, ".app-publisher-text")).toBe(publisher);
  });

  it.each([
    { fields: {}, badges: [["badge-category game", "Games"]] },
    {
      fields: { version: "1.0", disk_size: 2560 },
      badges: [["badge-category game", "Games"], ["version-badge", "1.0"], ["size-badge", "2 KB"]],
    },
    { fields: { disk_size: 0 }, badges: [["badge-category game", "Games"], ["size-badge", "0 B"]] },
    { fields: { version: "" }, badges: [["badge-category game", "Games"], ["version-badge", ""]] },
  ])("badge row for $fields", ({ fields, badges }) => {
    const { root } = card(app({ name: "Steam", ...fields }));
    const row = [...root.querySelectorAll(".app-badge-row > span")].map((s) => [s.className, s.textContent]);
    expect(row).toEqual(badges);
  });

  it("the category comes from the publisher and folder too", () => {
    const { root } = card(app({ name: "Tool", publisher: "Adobe Inc.", install_location: "" }));
    expect(text(root, ".badge-category")).toBe("Productivity & Office");
    expect(root.querySelector(".badge-category")?.className).toBe("badge-category office");
  });

  it("shows initials on the gradient without an icon, the image with an empty style with one", () => {
    const plain = card(app({ name: "abc" })).root.querySelector(".app-avatar")!;
    expect(plain.getAttribute("style")).toBe(`background: ${AVATAR_GRADIENTS[4]}`);
    expect(plain.textContent).toBe("AB");
    expect(plain.querySelector("img")).toBeNull();

    const icon = card(app({ name: "abc", icon_data: "data:image/png;base64,AA==" })).root.querySelector(".app-avatar")!;
    expect(icon.getAttribute("style")).toBe("");
    const img = icon.querySelector("img.app-icon-img")!;
    expect([img.getAttribute("src"), img.getAttribute("alt"), icon.textContent]).toEqual(["data:image/png;base64,AA==", "abc", ""]);
  });

  it("marks the selected card and hands the record to the click handler", () => {
    const record = app({ name: "Steam" });
    expect(card(record).root.className).toBe("app-card");
    const { root, on_select } = card(record, true);
    expect(root.className).toBe("app-card selected");
    root.click();
    expect(on_select).toHaveBeenCalledWith(record);
  });
});
