// The recent list of this window: read from browser storage once, rewritten whole on every change.
import { createSignal, type Accessor } from "solid-js";
import { add_recent, load_recents, remove_recent, type RecentsStorage } from "../logic/recents";

export interface RecentsStore {
  recents: Accessor<string[]>;
  add_recent(key: string): void;
  remove_recent(key: string): void;
}

export function create_recents_store(storage?: RecentsStorage): RecentsStore {
  const [recents, set_recents] = createSignal<string[]>(load_recents(storage));
  return {
    recents,
    add_recent: (key) => set_recents(add_recent(recents(), key, storage)),
    remove_recent: (key) => set_recents(remove_recent(recents(), key, storage)),
  };
}
