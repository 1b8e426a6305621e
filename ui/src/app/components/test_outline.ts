/**
 * An element tree as text, one element a line, indented by depth: the tag, its classes after dots,
 * its style attribute in braces, its disabled state, and the text of a leaf in quotes.
 */
export function outline(root: Element, depth = 0): string {
  const classes = [...root.classList].map((name) => `.${name}`).join("");
  const style = root.getAttribute("style");
  const disabled = (root as HTMLButtonElement).disabled ? " disabled" : "";
  const leaf = root.children.length === 0 && root.textContent !== "" ? ` "${root.textContent}"` : "";
  const mixed = root.children.length > 0 && [...root.childNodes].some((n) => n.nodeType === 3 && n.textContent!.trim() !== "")
    ? ` +"${[...root.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent).join("")}"`
    : "";
  const line = `${"  ".repeat(depth)}${root.tagName.toLowerCase()}${classes}${style !== null ? `{${style}}` : ""}${disabled}${leaf}${mixed}`;
  return [line, ...[...root.children].map((child) => outline(child, depth + 1))].join("\n");
}

/** The same outline with the style texts left out, for a shape without the long style texts. */
export function shape(root: Element): string {
  return outline(root).replace(/\{[^}]*\}/g, "");
}
