export type ViewName = "main" | "launcher";

/** The page's query string picks the view: `?view=launcher` is the launcher window. */
export function choose_view(search: string): ViewName {
  return new URLSearchParams(search).get("view") === "launcher" ? "launcher" : "main";
}
