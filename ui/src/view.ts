/**
 * True when the page's query text mentions "launcher" anywhere ("?view=launcher" is the launcher window).
 * A query that cannot be read means the main window.
 */
export function choose_view(read_search: () => unknown = () => window.location.search): boolean {
  try {
    const search = read_search();
    return typeof search === "string" && search.includes("launcher");
  } catch {
    return false;
  }
}
