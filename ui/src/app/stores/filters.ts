// The sidebar's search, sort, group and filter choices, and the lists derived from them.
import { createMemo, createSignal, type Accessor, type Setter } from "solid-js";
import type { InstalledApp } from "../../services/records";
import { grouped_apps as group_catalogue } from "../logic/categories";
import { filtered_apps as filter_catalogue } from "../logic/filter";

export type Group = ReturnType<typeof group_catalogue>[number];

export interface FiltersStore {
  search_query: Accessor<string>;
  set_search_query: Setter<string>;
  sort_by: Accessor<string>;
  set_sort_by: Setter<string>;
  group_by: Accessor<string>;
  set_group_by: Setter<string>;
  launchable_only: Accessor<boolean>;
  set_launchable_only: Setter<boolean>;
  hide_system: Accessor<boolean>;
  set_hide_system: Setter<boolean>;
  filtered_apps: Accessor<InstalledApp[]>;
  grouped_apps: Accessor<Group[]>;
}

export function create_filters_store(installed_apps: Accessor<readonly InstalledApp[]>): FiltersStore {
  const [search_query, set_search_query] = createSignal("");
  const [sort_by, set_sort_by] = createSignal("name_asc");
  const [group_by, set_group_by] = createSignal("alphabet");
  const [launchable_only, set_launchable_only] = createSignal(true);
  const [hide_system, set_hide_system] = createSignal(true);

  const filtered_apps = createMemo(() =>
    filter_catalogue({
      installed_apps: installed_apps(),
      search_query: search_query(),
      launchable_only: launchable_only(),
      hide_system: hide_system(),
      sort_by: sort_by(),
    }),
  );
  const grouped_apps = createMemo(() => group_catalogue(filtered_apps(), group_by()));

  return {
    search_query, set_search_query,
    sort_by, set_sort_by,
    group_by, set_group_by,
    launchable_only, set_launchable_only,
    hide_system, set_hide_system,
    filtered_apps, grouped_apps,
  };
}
