import { Show } from "solid-js";
import { create_main_state, create_root_state, type CatalogueClient } from "./state";
import type { RecentsStorage } from "./logic/recents";
import { LauncherView } from "./views/LauncherView";
import { MainView } from "./views/MainView";

/** The root: recents and the catalogue exist in both windows, the view is chosen once per page. */
export function App(props: { client?: CatalogueClient; storage?: RecentsStorage }) {
  const root = create_root_state(props.storage);
  return (
    <Show when={root.is_launcher} fallback={<MainView state={create_main_state(root, props.client)} />}>
      <LauncherView root={root} />
    </Show>
  );
}
