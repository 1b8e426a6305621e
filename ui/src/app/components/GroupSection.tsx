import { For, Show, type JSX } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { Group } from "../stores/filters";

/** One group of the apps page: its header (none for the empty title) and its grid with the cards
 * of `shown`, the part of the group's records on the page (the header counts them all). */
export function GroupSection(props: { group: Group; shown: readonly InstalledApp[]; card: (app: InstalledApp) => JSX.Element }) {
  return (
    <>
      <Show when={props.group.title !== ""}>
        <div class="group-header">
          <span class="group-title">{props.group.title}</span>
          <span class="group-count">{`${props.group.apps.length} apps`}</span>
          <div class="group-line" />
        </div>
      </Show>
      <div class="apps-grid">
        <For each={props.shown}>{(app) => props.card(app)}</For>
      </div>
    </>
  );
}
