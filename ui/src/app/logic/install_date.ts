/**
 * The drawer's install date: "Not available" when absent; the registry's eight-character
 * year-month-day form with hyphens; any other text as stored. Characters are code points, so a
 * text of eight characters is split between characters, never inside one.
 */
export function install_date_text(install_date: string | undefined): string {
  if (install_date === undefined) return "Not available";
  const chars = [...install_date];
  if (chars.length !== 8) return install_date;
  return `${chars.slice(0, 4).join("")}-${chars.slice(4, 6).join("")}-${chars.slice(6).join("")}`;
}
