import { exact_style } from "./exact_style";
import icon_url from "../../../assets/icon.png";
import type { CatalogueStore } from "../stores/catalogue";
import type { FiltersStore } from "../stores/filters";
import type { RecentsStore } from "../stores/recents";
import type { SelectionStore } from "../stores/selection";
import type { SettingsStore } from "../stores/settings";
import { RecentsPanel } from "./RecentsPanel";

const SORT_OPTIONS: [string, string][] = [
  ["name_asc", "Name (A-Z)"],
  ["name_desc", "Name (Z-A)"],
  ["publisher", "Publisher"],
  ["date_newest", "Install Date (Newest)"],
  ["size_desc", "Size (Largest)"],
  ["size_asc", "Size (Smallest)"],
];

const GROUP_OPTIONS: [string, string][] = [
  ["none", "None"],
  ["alphabet", "Alphabet"],
  ["company", "Company"],
  ["type", "App Type"],
];

/** Brand, search, sort and group choices, the two filters, recents, counts and the Settings button. */
export function Sidebar(props: {
  filters: FiltersStore;
  catalogue: Pick<CatalogueStore, "installed_apps">;
  recents: Pick<RecentsStore, "recents" | "remove_recent">;
  selection: Pick<SelectionStore, "selected_app" | "select_app">;
  settings: Pick<SettingsStore, "show_settings" | "toggle_settings">;
}) {
  const filters = props.filters;
  return (
    <div class="sidebar">
      <div class="brand">
        <img
          class="brand-icon"
          src={icon_url}
          alt="Vantrel Logo"
          ref={exact_style(() => "background: transparent; object-fit: contain;")}
        />
        <span class="brand-name">Vantrel</span>
      </div>
      <div class="search-wrapper">
        <span class="search-icon">🔍</span>
        <input
          class="search-input"
          type="text"
          placeholder="Search apps..."
          value={filters.search_query()}
          onInput={(event) => filters.set_search_query(event.currentTarget.value)}
        />
      </div>
      <div class="filter-group">
        <span class="filter-label">Sort By</span>
        <select
          class="select-custom"
          value={filters.sort_by()}
          onChange={(event) => filters.set_sort_by(event.currentTarget.value)}
        >
          {SORT_OPTIONS.map(([value, label]) => (
            <option value={value}>{label}</option>
          ))}
        </select>
      </div>
      <div class="filter-group">
        <span class="filter-label">Group By</span>
        <select
          class="select-custom"
          value={filters.group_by()}
          onChange={(event) => filters.set_group_by(event.currentTarget.value)}
        >
          {GROUP_OPTIONS.map(([value, label]) => (
            <option value={value}>{label}</option>
          ))}
        </select>
      </div>
      <div class="filter-group checkbox-group">
        <label class="checkbox-label">
          <input
            type="checkbox"
            checked={filters.launchable_only()}
            onChange={() => filters.set_launchable_only(!filters.launchable_only())}
          />
          <span>Launchable Only</span>
        </label>
      </div>
      <div class="filter-group checkbox-group">
        <label class="checkbox-label">
          <input
            type="checkbox"
            checked={filters.hide_system()}
            onChange={() => filters.set_hide_system(!filters.hide_system())}
          />
          <span>Hide System & Drivers</span>
        </label>
      </div>
      <RecentsPanel recents={props.recents} catalogue={props.catalogue} selection={props.selection} />
      <div class="stats-panel">
        <div class="stat-card">
          <span class="stat-value">{filters.filtered_apps().length}</span>
          <span class="stat-title">Found Apps</span>
        </div>
        <div class="stat-card">
          <span class="stat-value">{props.catalogue.installed_apps().length}</span>
          <span class="stat-title">Total Installed Apps</span>
        </div>
      </div>
      <div class="sidebar-settings">
        <button
          class={props.settings.show_settings() ? "btn-settings active" : "btn-settings"}
          onClick={() => props.settings.toggle_settings()}
        >
          ⚙️ Settings
        </button>
      </div>
    </div>
  );
}
