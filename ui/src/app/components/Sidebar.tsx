import { exact_style } from "./exact_style";
import icon_url from "../../../assets/icon.png";
import type { MainState } from "../state";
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
export function Sidebar(props: { state: MainState }) {
  const state = props.state;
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
          value={state.search_query()}
          onInput={(event) => state.set_search_query(event.currentTarget.value)}
        />
      </div>
      <div class="filter-group">
        <span class="filter-label">Sort By</span>
        <select
          class="select-custom"
          value={state.sort_by()}
          onChange={(event) => state.set_sort_by(event.currentTarget.value)}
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
          value={state.group_by()}
          onChange={(event) => state.set_group_by(event.currentTarget.value)}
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
            checked={state.launchable_only()}
            onChange={() => state.set_launchable_only(!state.launchable_only())}
          />
          <span>Launchable Only</span>
        </label>
      </div>
      <div class="filter-group checkbox-group">
        <label class="checkbox-label">
          <input
            type="checkbox"
            checked={state.hide_system()}
            onChange={() => state.set_hide_system(!state.hide_system())}
          />
          <span>Hide System & Drivers</span>
        </label>
      </div>
      <RecentsPanel state={state} />
      <div class="stats-panel">
        <div class="stat-card">
          <span class="stat-value">{state.filtered_apps().length}</span>
          <span class="stat-title">Found Apps</span>
        </div>
        <div class="stat-card">
          <span class="stat-value">{state.installed_apps().length}</span>
          <span class="stat-title">Total Installed Apps</span>
        </div>
      </div>
      <div class="sidebar-settings">
        <button
          class={state.show_settings() ? "btn-settings active" : "btn-settings"}
          onClick={() => state.toggle_settings()}
        >
          ⚙️ Settings
        </button>
      </div>
    </div>
  );
}
