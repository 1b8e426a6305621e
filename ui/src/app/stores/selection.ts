// The application shown in the details drawer, and whether it runs.
import { createSignal, type Accessor, type Setter } from "solid-js";
import type { InstalledApp } from "../../services/records";

export interface SelectionStore {
  selected_app: Accessor<InstalledApp | undefined>;
  /** A fresh copy every time, so that selecting the same application again still counts as a write. */
  select_app(app: InstalledApp): void;
  clear_selection(): void;
  is_running: Accessor<boolean>;
  set_is_running: Setter<boolean>;
}

export function create_selection_store(): SelectionStore {
  // Every write counts, also a second "none": the drawer's poll restarts on each one.
  const [selected_app, set_selected_app] = createSignal<InstalledApp | undefined>(undefined, { equals: false });
  const [is_running, set_is_running] = createSignal(false);
  return {
    selected_app,
    select_app: (app) => set_selected_app({ ...app }),
    clear_selection: () => set_selected_app(undefined),
    is_running,
    set_is_running,
  };
}
