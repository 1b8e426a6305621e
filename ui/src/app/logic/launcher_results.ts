import type { InstalledApp } from "../../services/records";
import { record_terms, terms_match } from "./search";
import { compare_code_points, to_lower } from "./text";

export const LAUNCHER_RESULT_LIMIT = 5;

/**
 * At most five launchable records: with a query, those `matches_search` keeps (no version rule),
 * in catalogue order; without one, recent keys first in recent order, then the rest by lowercased
 * name.
 */
export function launcher_results(
  installed_apps: readonly InstalledApp[], launcher_query: string, recents: readonly string[],
): InstalledApp[] {
  const query = to_lower(launcher_query);
  if (query !== "") {
    const results: InstalledApp[] = [];
    for (const app of installed_apps) {
      if (!app.can_execute || !terms_match(record_terms(app), query)) continue;
      results.push(app);
      if (results.length === LAUNCHER_RESULT_LIMIT) break;
    }
    return results;
  }
  return first_by_recent_order(installed_apps.filter((app) => app.can_execute), recents);
}

type Ranked = { app: InstalledApp; position: number; name: string; index: number };

// The first five of a stable sort, without sorting the whole catalogue on every change.
function first_by_recent_order(apps: readonly InstalledApp[], recents: readonly string[]): InstalledApp[] {
  const position_of = new Map<string, number>();
  recents.forEach((key, position) => {
    if (!position_of.has(key)) position_of.set(key, position);
  });
  const best: Ranked[] = [];
  apps.forEach((app, index) => {
    const candidate = { app, position: position_of.get(app.key) ?? Infinity, name: record_terms(app).name, index };
    if (best.length === LAUNCHER_RESULT_LIMIT && !before(candidate, best[best.length - 1])) return;
    let at = best.length;
    while (at > 0 && before(candidate, best[at - 1])) at -= 1;
    best.splice(at, 0, candidate);
    if (best.length > LAUNCHER_RESULT_LIMIT) best.pop();
  });
  return best.map((entry) => entry.app);
}

function before(a: Ranked, b: Ranked): boolean {
  if (a.position !== b.position) return a.position < b.position;
  const by_name = compare_code_points(a.name, b.name);
  return by_name !== 0 ? by_name < 0 : a.index < b.index;
}
