import { render } from "@solidjs/testing-library";
import { describe, expect, it } from "vitest";
import { app } from "../logic/test_apps";
import { AppCard } from "./AppCard";
import { GroupSection } from "./GroupSection";

describe("GroupSection", () => {
  it.each([
    { title: "S", count: 1, shown: 1, header: ["S", "1 apps"] },
    // The header counts the whole group while the grid holds the part on the page so far.
    { title: "Unknown", count: 3, shown: 2, header: ["Unknown", "3 apps"] },
    { title: "", count: 2, shown: 2, header: null },
  ])("group '$title' of $count, $shown shown", ({ title, count, shown, header }) => {
    const apps = Array.from({ length: count }, (_, i) => app({ name: `App ${i}`, key: `k${i}` }));
    const { container } = render(() => (
      <GroupSection group={{ title, apps }} shown={apps.slice(0, shown)} card={(a) => <AppCard app={a} selected={a.key === "k0"} on_select={() => {}} />} />
    ));
    const head = container.querySelector(".group-header");
    expect(head && [...head.children].map((c) => c.textContent)).toEqual(header && [...header, ""]);
    expect(head && [...head.children].map((c) => c.className)).toEqual(header && ["group-title", "group-count", "group-line"]);
    const cards = [...container.querySelectorAll(".apps-grid > .app-card")];
    expect(cards.map((c) => c.className)).toEqual(apps.slice(0, shown).map((_, i) => (i === 0 ? "app-card selected" : "app-card")));
  });
});
