import { createRoot, getOwner, onCleanup, type JSX } from "solid-js";
import type { InstalledApp } from "../../services/records";

/**
 * Cards kept across filter changes: a record that leaves the list and comes back gets its own card
 * back instead of a new one, so that clearing the search does not build thousands of cards again.
 * A card belongs to one group: asked for under another group's title, the record gets a new card, so
 * that one element never sits in two groups' grids. A card lives until its record leaves the
 * catalogue (`keep_only`) or the cache's owner ends.
 */
export function create_card_cache(render: (app: InstalledApp) => JSX.Element) {
  const owner = getOwner();
  const cards = new Map<InstalledApp, { title: string; node: JSX.Element; dispose: () => void }>();

  function card(app: InstalledApp, title: string): JSX.Element {
    let entry = cards.get(app);
    if (entry?.title !== title) {
      entry?.dispose();
      entry = createRoot((dispose) => ({ title, node: render(app), dispose }), owner);
      cards.set(app, entry);
    }
    return entry.node;
  }

  function keep_only(apps: readonly InstalledApp[]): void {
    const live = new Set(apps);
    for (const [app, entry] of cards) {
      if (live.has(app)) continue;
      entry.dispose();
      cards.delete(app);
    }
  }

  onCleanup(() => keep_only([]));
  return { card, keep_only };
}
