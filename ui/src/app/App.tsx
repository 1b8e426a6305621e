import { choose_view } from "../view";
import type { RecentsStorage } from "./logic/recents";
import type { CatalogueClient } from "./stores/catalogue";
import { create_main_stores } from "./stores/main_stores";
import { create_recents_store } from "./stores/recents";
import { LauncherView } from "./views/LauncherView";
import { MainView } from "./views/MainView";

/** The root: the recent list exists in both windows, the view is chosen once per page. */
export function App(props: { client?: CatalogueClient; storage?: RecentsStorage }) {
  const recents = create_recents_store(props.storage);
  if (choose_view()) return <LauncherView recents={recents} />;
  // Made once here: a call written inside a prop would run again on every read of that prop.
  const stores = create_main_stores(recents, props.client);
  return <MainView stores={stores} />;
}
