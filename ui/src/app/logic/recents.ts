// The recent list: app keys, newest first, kept in browser storage as one "|"-joined item.
// Each window reads it once at page start and rewrites it whole on every change.

export const RECENTS_ITEM = "recents_history";
export const RECENTS_LIMIT = 20;

type KeyValueStore = Pick<Storage, "getItem" | "setItem">;

/** Gets the window's storage; it may throw or have none (a page without storage access). */
export type RecentsStorage = () => KeyValueStore | null | undefined;

const window_storage: RecentsStorage = () => window.localStorage;

function open_storage(storage: RecentsStorage): KeyValueStore | null {
  try {
    return storage() ?? null;
  } catch {
    return null;
  }
}

export function load_recents(storage: RecentsStorage = window_storage): string[] {
  const store = open_storage(storage);
  if (!store) return [];
  let stored: string | null;
  try {
    stored = store.getItem(RECENTS_ITEM);
  } catch {
    return [];
  }
  return stored === null ? [] : stored.split("|").filter((key) => key !== "");
}

/** Writes the stored form; a failing write changes nothing but the stored item. */
export function save_recents(recents: readonly string[], storage: RecentsStorage = window_storage): void {
  const store = open_storage(storage);
  if (!store) return;
  try {
    store.setItem(RECENTS_ITEM, recents.join("|"));
  } catch {
    // Storage full or refused: the list in the page stays as it is.
  }
}

/** The key first, without an older copy of it, at most the limit long; saved. */
export function add_recent(
  recents: readonly string[], key: string, storage: RecentsStorage = window_storage,
): string[] {
  const next = [key, ...recents.filter((k) => k !== key)].slice(0, RECENTS_LIMIT);
  save_recents(next, storage);
  return next;
}

/** The list without the key; saved. The caller keeps the click from reaching the item. */
export function remove_recent(
  recents: readonly string[], key: string, storage: RecentsStorage = window_storage,
): string[] {
  const next = recents.filter((k) => k !== key);
  save_recents(next, storage);
  return next;
}
