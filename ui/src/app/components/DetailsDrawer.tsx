import { Show } from "solid-js";
import type { InstalledApp } from "../../services/records";
import type { DrawerActions as Actions } from "../actions/drawer_actions";
import type { SelectionStore } from "../stores/selection";
import type { UninstallStore } from "../stores/uninstall";
import { AppAvatar } from "./AppAvatar";
import { AppMetadata } from "./AppMetadata";
import { DrawerActions } from "./DrawerActions";
import { LauncherChoice } from "./LauncherChoice";
import { RunningPill } from "./RunningPill";
import { UninstallNotice } from "./UninstallNotice";

/**
 * Everything known about the selected application, from the copy taken when it was selected: a
 * reload of the catalogue does not change what an open drawer shows.
 */
export function DetailsDrawer(props: {
  app: InstalledApp;
  selection: Pick<SelectionStore, "is_running" | "clear_selection">;
  uninstall: Pick<UninstallStore, "uninstalling_key">;
  actions: Actions;
}) {
  return (
    <div class="details-drawer">
      <div class="drawer-header">
        <span class="drawer-title-label">Application Info</span>
        <button class="btn-close" onClick={() => props.selection.clear_selection()}>
          ✕
        </button>
      </div>
      <div class="drawer-hero">
        <AppAvatar class="app-avatar drawer-avatar" app={props.app} />
        <h2 class="drawer-app-name">{props.app.name}</h2>
        <span class="drawer-app-pub">{props.app.publisher ?? "Unknown Publisher"}</span>
        <RunningPill running={props.selection.is_running()} />
      </div>
      <DrawerActions
        app={props.app}
        is_running={props.selection.is_running()}
        uninstalling_key={props.uninstall.uninstalling_key()}
        actions={props.actions}
      />
      <Show when={props.app.launchers.length > 0}>
        <LauncherChoice
          launchers={props.app.launchers}
          on_launch={(launcher) => void props.actions.launch_chosen(props.app, launcher)}
        />
      </Show>
      <UninstallNotice diagnostic={props.app.uninstall_diagnostic} />
      <AppMetadata app={props.app} />
    </div>
  );
}
