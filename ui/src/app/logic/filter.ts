import type { InstalledApp } from "../../services/records";
import { app_category } from "./categories";
import { record_terms, terms_match } from "./search";
import { compare_code_points, to_lower } from "./text";

export interface CatalogueView {
  installed_apps: readonly InstalledApp[];
  search_query: string;
  launchable_only: boolean;
  hide_system: boolean;
  sort_by: string;
}

/** Stands for an absent size under "size_asc" so that such records go last. */
const LARGEST_U64 = 2 ** 64;

type SortKey = { key: (app: InstalledApp) => string | number; descending: boolean };

const SORT_KEYS: Record<string, SortKey> = {
  name_asc: { key: (a) => to_lower(a.name), descending: false },
  name_desc: { key: (a) => to_lower(a.name), descending: true },
  publisher: { key: (a) => to_lower(a.publisher ?? ""), descending: false },
  date_newest: { key: (a) => a.install_date ?? "", descending: true },
  size_desc: { key: (a) => a.disk_size ?? 0, descending: true },
  size_asc: { key: (a) => a.disk_size ?? LARGEST_U64, descending: false },
};

function compare_keys(a: string | number, b: string | number): number {
  if (typeof a === "number" && typeof b === "number") return a < b ? -1 : a > b ? 1 : 0;
  return compare_code_points(a as string, b as string);
}

function sorted(apps: InstalledApp[], sort_by: string): InstalledApp[] {
  const rule = Object.prototype.hasOwnProperty.call(SORT_KEYS, sort_by) ? SORT_KEYS[sort_by] : undefined;
  if (!rule || apps.length < 2) return apps;
  // Keys computed once per record; the sort is stable, so equal keys keep their order in
  // both directions.
  const direction = rule.descending ? -1 : 1;
  return apps
    .map((app) => ({ app, key: rule.key(app) }))
    .sort((x, y) => direction * compare_keys(x.key, y.key))
    .map((entry) => entry.app);
}

/**
 * The main window's list: launchable filter, system filter, search (name, publisher and synonym
 * groups, or else the version), then the chosen sort. The catalogue itself is left unchanged.
 */
export function filtered_apps(view: CatalogueView): InstalledApp[] {
  let apps = [...view.installed_apps];
  if (view.launchable_only) apps = apps.filter((a) => a.can_execute);
  if (view.hide_system) apps = apps.filter((a) => app_category(a) !== "System & Drivers");
  const query = to_lower(view.search_query);
  if (query !== "") {
    apps = apps.filter(
      (a) => terms_match(record_terms(a), query) || to_lower(a.version ?? "").includes(query),
    );
  }
  return sorted(apps, view.sort_by);
}
