import { StylesheetLink } from "../components/StylesheetLink";
import type { RecentsStore } from "../stores/recents";

/** The launcher window's view: its search box and results fill this slot. */
export function LauncherView(_props: { recents: RecentsStore }) {
  return <StylesheetLink />;
}
