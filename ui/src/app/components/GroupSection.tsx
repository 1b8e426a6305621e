import { For, Show, type JSX } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { Group } from "../stores/filters";

/** One group of the apps page: its header (none for the empty title) and its grid of cards. */
export function GroupSection(props: { group: Group; card: (app: InstalledApp) => JSX.Element }) {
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
        <For each={props.group.apps}>{(app) => props.card(app)}</For>
      </div>
    </>
  );
}
