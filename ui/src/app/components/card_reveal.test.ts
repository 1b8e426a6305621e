import { createRoot, createSignal } from "solid-js";
import { describe, expect, it } from "vitest";
import type { InstalledApp } from "../../services/records";
import { app } from "../logic/test_apps";
import type { Group } from "../stores/filters";
import { CARDS_PER_FRAME, FIRST_CARDS, cards_in_view, create_card_reveal, cut_groups, first_shown } from "./card_reveal";

const records = (prefix: string, count: number) => Array.from({ length: count }, (_, i) => app({ name: `${prefix}${i}` }));
const shown_names = (groups: ReturnType<typeof cut_groups>) => groups.map(({ group, apps }) => [group.title, apps.map((a) => a.name)]);

describe("cards_in_view", () => {
  it.each([
    // Rows of at least 78px that can start above the bottom edge, one more, times the columns that fit.
    { view: { scroll_top: 0, height: 0, width: 0 }, cards: 1 },
    { view: { scroll_top: 0, height: 650, width: 920 }, cards: 30 },
    { view: { scroll_top: 780, height: 650, width: 920 }, cards: 60 },
    { view: { scroll_top: 0, height: 78, width: 1310 }, cards: 10 },
  ])("$view gives $cards", ({ view, cards }) => {
    expect(cards_in_view(view)).toBe(cards);
  });
});

describe("first_shown and cut_groups", () => {
  const a = records("a", 3);
  const b = records("b", 3);
  const groups: Group[] = [{ title: "A", apps: a }, { title: "B", apps: b }];
  it.each([
    { case: "nothing on the page", on_page: [], budget: 2, shown: 2 },
    { case: "cards on the page cost nothing", on_page: [[a[0], "A"], [a[1], "A"]], budget: 2, shown: 4 },
    { case: "a card on the page in another group is new here", on_page: [[a[0], "B"]], budget: 2, shown: 2 },
    { case: "a card on the page after the cut goes too", on_page: [[b[2], "B"]], budget: 1, shown: 1 },
    { case: "every card", on_page: [], budget: 6, shown: 6 },
  ] as { case: string; on_page: [InstalledApp, string][]; budget: number; shown: number }[])("$case", ({ on_page, budget, shown }) => {
    expect(first_shown(groups, new Map(on_page), budget)).toBe(shown);
  });

  it("cuts in page order and leaves out the groups past the cut", () => {
    expect(shown_names(cut_groups(groups, 4))).toEqual([["A", ["a0", "a1", "a2"]], ["B", ["b0"]]]);
    expect(shown_names(cut_groups(groups, 2))).toEqual([["A", ["a0", "a1"]]]);
    expect(cut_groups(groups, 6)[1].apps).toBe(b);
  });
});

describe("create_card_reveal", () => {
  function reveal(initial: Group[]) {
    const queue = new Map<number, () => void>();
    let next_id = 0;
    const frames = {
      request: (step: () => void) => (queue.set(++next_id, step), next_id),
      cancel: (id: number) => void queue.delete(id),
    };
    return createRoot((dispose) => {
      const [groups, set_groups] = createSignal(initial);
      const shown = create_card_reveal(groups, () => undefined, frames);
      const count = () => shown().reduce((n, part) => n + part.apps.length, 0);
      const frame = () => {
        const steps = [...queue.values()];
        queue.clear();
        steps.forEach((step) => step());
      };
      return { shown, count, frame, set_groups, pending: () => queue.size, dispose };
    });
  }

  it("shows the first cards at once and the rest from the frame after the one that draws them", () => {
    const big = records("x", FIRST_CARDS + CARDS_PER_FRAME + 10);
    const { count, frame, pending, dispose } = reveal([{ title: "X", apps: big }]);
    expect(count()).toBe(FIRST_CARDS);
    frame();
    expect(count()).toBe(FIRST_CARDS);
    frame();
    expect(count()).toBe(FIRST_CARDS + CARDS_PER_FRAME);
    frame();
    expect([count(), pending()]).toEqual([big.length, 0]);
    dispose();
  });

  it("a change keeps the cards on the page: a replaced record alone is new", () => {
    const big = records("x", FIRST_CARDS * 3);
    const { count, frame, pending, set_groups, shown, dispose } = reveal([{ title: "X", apps: big }]);
    while (pending()) frame();
    const changed = big.map((a, i) => (i === 5 ? { ...a, disk_size: 1 } : a));
    set_groups([{ title: "X", apps: changed }]);
    expect([count(), pending()]).toEqual([big.length, 0]);
    expect(shown()[0].apps).toBe(changed);
    dispose();
  });

  it("a change while the list grows starts again from the new list", () => {
    const { count, frame, set_groups, pending, dispose } = reveal([{ title: "X", apps: records("x", FIRST_CARDS * 3) }]);
    set_groups([{ title: "Y", apps: records("y", 3) }]);
    expect([count(), pending()]).toEqual([3, 0]);
    frame();
    expect(count()).toBe(3);
    dispose();
  });
});
