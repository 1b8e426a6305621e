import type { InstalledApp } from "../../services/records";
import { app_category, category_badge_class } from "../logic/categories";
import { format_size } from "../logic/size";
import { AppAvatar } from "./AppAvatar";

/**
 * One record's card. A record is never changed in place (a new size comes as a new record, and so as
 * a new card), so its texts are written once and only the selection is followed: thousands of cards
 * then hold no watcher each for what cannot change.
 */
export function AppCard(props: { app: InstalledApp; selected: boolean; on_select: (app: InstalledApp) => void }) {
  const app = props.app;
  const { name, version, disk_size } = app;
  const publisher = app.publisher ?? "Unknown Publisher";
  const category = app_category(app);
  const badge_class = category_badge_class(category);
  const size = disk_size === undefined ? undefined : format_size(disk_size);
  return (
    <div class={props.selected ? "app-card selected" : "app-card"} onClick={() => props.on_select(app)}>
      <AppAvatar class="app-avatar" app={app} />
      <div class="app-info">
        <span class="app-name-text">{name}</span>
        <span class="app-publisher-text">{publisher}</span>
        <div class="app-badge-row">
          <span class={badge_class}>{category}</span>
          {version !== undefined && <span class="version-badge">{version}</span>}
          {size !== undefined && <span class="size-badge">{size}</span>}
        </div>
      </div>
    </div>
  );
}
