import { createMemo, createSignal, onCleanup, type Accessor } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { Group } from "../stores/filters";

/**
 * Putting thousands of cards on the page in one go costs the engine a style and layout pass over
 * every one of them before the next frame. A change of the list shows at once the cards already
 * on the page and enough new ones to fill the view; the other new cards, all below the view,
 * follow a few hundred per frame. Once grown, the page holds the same elements in the same order.
 */

/** The grid's gap between rows and between columns. */
const GAP = 12;
/** The least a row of cards can add to the height: a card holds a 40px avatar inside 12px padding
 * and a 1px border (66px), plus the gap. */
const ROW_PITCH = 66 + GAP;
/** The narrowest a grid column can be, with the gap after it. */
const COLUMN_PITCH = 250 + GAP;
/** New cards shown at once at the least (the view's own need is usually smaller: 36 cards at
 * 1280 x 800); a change that brings fewer never waits for a frame. */
export const FIRST_CARDS = 60;
/** New cards added in each following frame. */
export const CARDS_PER_FRAME = 200;

/** The scroll container's scroll offset and inner size in CSS pixels. */
export interface View {
  scroll_top: number;
  height: number;
  width: number;
}

export interface Frames {
  request(step: () => void): number;
  cancel(id: number): void;
}

const animation_frames: Frames = {
  request: (step) => requestAnimationFrame(step),
  cancel: (id) => cancelAnimationFrame(id),
};

/** The most cards that can reach into the view from the top of the list: every row that can
 * start above its bottom edge, each as wide as the columns that fit. */
export function cards_in_view(view: View): number {
  const rows = Math.ceil((view.scroll_top + view.height) / ROW_PITCH) + 1;
  const columns = Math.max(1, Math.floor((view.width + GAP) / COLUMN_PITCH));
  return rows * columns;
}

/** How many of the leading cards (in page order) to show at once: all of them up to the new card
 * (one not already on the page in the same group) that would go beyond `budget` new ones. */
export function first_shown(groups: readonly Group[], on_page: ReadonlyMap<InstalledApp, string>, budget: number): number {
  let shown = 0;
  let fresh = 0;
  for (const group of groups) {
    for (const app of group.apps) {
      if (on_page.get(app) !== group.title) {
        if (fresh === budget) return shown;
        fresh += 1;
      }
      shown += 1;
    }
  }
  return shown;
}

/** A group and the leading part of its records that is on the page. */
export interface ShownGroup {
  group: Group;
  apps: InstalledApp[];
}

/** The groups cut after their first `count` cards in page order; a group past the cut is left out. */
export function cut_groups(groups: readonly Group[], count: number): ShownGroup[] {
  const shown: ShownGroup[] = [];
  let left = count;
  for (const group of groups) {
    if (left <= 0) break;
    shown.push({ group, apps: left >= group.apps.length ? group.apps : group.apps.slice(0, left) });
    left -= group.apps.length;
  }
  return shown;
}

const card_count = (groups: readonly Group[]) => groups.reduce((sum, group) => sum + group.apps.length, 0);

/** The part of `groups` on the page now; grows frame by frame to the whole list. `view` is read
 * when the list changes; undefined (no container yet) counts as an empty view. */
export function create_card_reveal(
  groups: Accessor<readonly Group[]>,
  view: () => View | undefined,
  frames: Frames = animation_frames,
): Accessor<ShownGroup[]> {
  const [frame, next_frame] = createSignal(0);
  let list: readonly Group[] | undefined;
  let count = 0;
  let on_page = new Map<InstalledApp, string>();
  let pending: number | undefined;
  const cancel = () => {
    if (pending !== undefined) frames.cancel(pending);
    pending = undefined;
  };
  onCleanup(cancel);

  return createMemo(() => {
    const current = groups();
    frame();
    const total = card_count(current);
    const changed = current !== list;
    if (changed) {
      list = current;
      cancel();
      const seen = view();
      count = first_shown(current, on_page, Math.max(FIRST_CARDS, seen ? cards_in_view(seen) : 0));
    } else {
      count = Math.min(total, count + CARDS_PER_FRAME);
    }
    const shown = cut_groups(current, count);
    on_page = new Map();
    for (const { group, apps } of shown) for (const app of apps) on_page.set(app, group.title);
    if (count < total && pending === undefined) {
      const grow = () => {
        pending = undefined;
        next_frame((n) => n + 1);
      };
      // A frame asked for while the list changes is the one that draws the change: the next cards
      // wait for the frame after it.
      pending = frames.request(changed ? () => (pending = frames.request(grow)) : grow);
    }
    return shown;
  });
}
