import type { InstalledApp } from "../../services/records";
import { compare_code_points, first_chars, starts_alphabetic, to_lower, to_upper } from "./text";

export type Category =
  | "Games"
  | "Development Tools"
  | "Productivity & Office"
  | "Web Browsers"
  | "System & Drivers"
  | "Other Utilities";

interface CategoryRule {
  category: Category;
  badge: string;
  name: readonly string[];
  publisher: readonly string[];
  install_location: readonly string[];
}

// Tested in this order, keywords as plain substrings of the lowercased field; the first match wins.
const RULES: readonly CategoryRule[] = [
  {
    category: "Games",
    badge: "badge-category game",
    name: ["game", "steam", "epic games", "gog galaxy", "ubisoft connect", "origin", "ea app", "minecraft", "league of legends", "valorant", "cyberpunk", "witcher", "gta", "starfield", "roblox", "battle.net", "blizzard", "xbox"],
    publisher: [],
    install_location: ["steamapps", "epic games", "origin games"],
  },
  {
    category: "Development Tools",
    badge: "badge-category dev",
    name: ["visual studio", "vscode", "vscodium", "rust", "python", "node.js", "git", "compiler", "sdk", "docker", "dbeaver", "postman", "intellij", "clion", "pycharm", "webstorm", "sublime text", "notepad++", "github desktop", "miniconda", "anaconda", "virtualbox", "vmware", "fiddler", "wireshark", "cyberduck", "putty", "winscp", "pgadmin", "sourcetree", "unity", "unreal engine", "blender", "android studio", "tauri", "dioxus"],
    publisher: [],
    install_location: [],
  },
  {
    category: "Productivity & Office",
    badge: "badge-category office",
    name: ["office", "excel", "word", "powerpoint", "outlook", "teams", "slack", "zoom", "skype", "discord", "notion", "evernote", "obsidian", "trello", "acrobat", "pdf", "wordpad", "one note", "photoshop", "illustrator", "premiere", "after effects", "indesign", "lightroom", "figma", "canva"],
    publisher: ["adobe"],
    install_location: [],
  },
  {
    category: "Web Browsers",
    badge: "badge-category browser",
    name: ["chrome", "firefox", "safari", "opera", "brave", "vivaldi", "microsoft edge", "tor browser", "chromium"],
    publisher: [],
    install_location: [],
  },
  {
    category: "System & Drivers",
    badge: "badge-category system",
    name: ["nvidia", "geforce", "amd radeon", "driver", "directx", "vulkan", "runtime", "redistributable", "update", "framework", "windows software development kit", "visual c++", ".net"],
    publisher: ["microsoft corporation", "intel", "nvidia", "realtek"],
    install_location: [],
  },
];

const OTHER: Category = "Other Utilities";
const OTHER_BADGE = "badge-category utility";

export function categorize(name: string, publisher: string, install_location: string): Category {
  const lower_name = to_lower(name);
  const lower_publisher = to_lower(publisher);
  const lower_location = to_lower(install_location);
  const rule = RULES.find(
    (r) =>
      r.name.some((word) => lower_name.includes(word)) ||
      r.publisher.some((word) => lower_publisher.includes(word)) ||
      r.install_location.some((word) => lower_location.includes(word)),
  );
  return rule ? rule.category : OTHER;
}

// Records are never edited in their name, publisher or install location (a size arrives as a new
// or updated record with the same texts), so a record's category can be kept with it; the filter
// and the badges ask for it on every keystroke.
const category_of_record = new WeakMap<InstalledApp, Category>();

/** The category of a record, with absent texts taken as empty. */
export function app_category(app: InstalledApp): Category {
  let category = category_of_record.get(app);
  if (category === undefined) {
    category = categorize(app.name, app.publisher ?? "", app.install_location ?? "");
    category_of_record.set(app, category);
  }
  return category;
}

/** The class of a card's category badge. */
export function category_badge_class(category: string): string {
  return RULES.find((r) => r.category === category)?.badge ?? OTHER_BADGE;
}

export interface AppGroup {
  title: string;
  apps: InstalledApp[];
}

function alphabet_key(name: string): string {
  const upper = to_upper(first_chars(name, 1) || "#");
  return starts_alphabetic(upper) ? upper : "#";
}

function group_key(group_by: string): ((app: InstalledApp) => string) {
  switch (group_by) {
    case "alphabet":
      return (app) => alphabet_key(app.name);
    case "company":
      return (app) => app.publisher ?? "Unknown";
    case "type":
      return app_category;
    default:
      return () => "";
  }
}

const TYPE_RANK: Record<string, number> = {
  "Development Tools": 1,
  "Games": 2,
  "Web Browsers": 3,
  "Productivity & Office": 4,
  "System & Drivers": 5,
  "Other Utilities": 6,
};

const by_lowered_title = (a: AppGroup, b: AppGroup) => compare_code_points(to_lower(a.title), to_lower(b.title));

// Applied with a stable sort to groups already in code-point order of their titles.
function group_order(group_by: string): ((a: AppGroup, b: AppGroup) => number) | undefined {
  switch (group_by) {
    case "alphabet":
      return (a, b) => Number(a.title === "#") - Number(b.title === "#");
    case "company": {
      const tier = (g: AppGroup) => (g.title === "Unknown" ? 2 : g.title === "" ? 1 : 0);
      return (a, b) => tier(a) - tier(b) || (tier(a) === 0 ? by_lowered_title(a, b) : 0);
    }
    case "type": {
      const rank = (g: AppGroup) => TYPE_RANK[g.title] ?? 7;
      return (a, b) => rank(a) - rank(b) || by_lowered_title(a, b);
    }
    default:
      return undefined;
  }
}

/** The groups of the apps page in display order; each group keeps the list's order. */
export function grouped_apps(apps: readonly InstalledApp[], group_by: string): AppGroup[] {
  if (group_by === "none") return [{ title: "", apps: [...apps] }];
  const key_of = group_key(group_by);
  const groups = new Map<string, InstalledApp[]>();
  for (const app of apps) {
    const key = key_of(app);
    const members = groups.get(key);
    if (members) members.push(app);
    else groups.set(key, [app]);
  }
  const list = [...groups.keys()]
    .sort(compare_code_points)
    .map((title) => ({ title, apps: groups.get(title)! }));
  const order = group_order(group_by);
  return order ? list.sort(order) : list;
}
