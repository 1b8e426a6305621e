import { StylesheetLink } from "../components/StylesheetLink";
import type { RootState } from "../state";

/** The launcher window's view: its search box and results fill this slot. */
export function LauncherView(_props: { root: RootState }) {
  return <StylesheetLink />;
}
