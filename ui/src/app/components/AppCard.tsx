import { Show } from "solid-js";
import type { InstalledApp } from "../../services/records";
import { app_category, category_badge_class } from "../logic/categories";
import { format_size } from "../logic/size";
import { AppAvatar } from "./AppAvatar";

export function AppCard(props: { app: InstalledApp; selected: boolean; on_select: (app: InstalledApp) => void }) {
  const category = () => app_category(props.app);
  return (
    <div class={props.selected ? "app-card selected" : "app-card"} onClick={() => props.on_select(props.app)}>
      <AppAvatar class="app-avatar" app={props.app} />
      <div class="app-info">
        <span class="app-name-text">{props.app.name}</span>
        <span class="app-publisher-text">{props.app.publisher ?? "Unknown Publisher"}</span>
        <div class="app-badge-row">
          <span class={category_badge_class(category())}>{category()}</span>
          <Show when={props.app.version !== undefined}>
            <span class="version-badge">{props.app.version}</span>
          </Show>
          <Show when={props.app.disk_size !== undefined}>
            <span class="size-badge">{format_size(props.app.disk_size!)}</span>
          </Show>
        </div>
      </div>
    </div>
  );
}
