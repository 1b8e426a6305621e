import type { InstalledApp } from "../../services/records";
import { to_lower } from "./text";

/** Words a query may be part of, for the applications that one of the app words names. */
export interface SynonymGroup {
  app_words: readonly string[];
  synonyms: readonly string[];
}

export const SYNONYM_GROUPS: readonly SynonymGroup[] = [
  {
    app_words: ["jetbrains", "toolbox", "intellij", "clion", "pycharm", "webstorm", "rider", "rustrover", "goland", "phpstorm", "datagrip"],
    synonyms: ["intellij", "intelij", "jetbrains", "jb", "java", "kotlin", "ide", "developer", "coding", "editor"],
  },
  {
    app_words: ["visual studio", "vscode", "vscodium"],
    synonyms: ["microsoft", "ms", "coding", "editor", "ide", "compiler", "c++", "csharp", "net"],
  },
  {
    app_words: ["steam", "valve"],
    synonyms: ["games", "gaming", "store", "play", "gamer"],
  },
  {
    app_words: ["chrome", "firefox", "edge", "opera", "brave", "vivaldi", "tor browser"],
    synonyms: ["browser", "web", "internet", "net", "surf", "navigation"],
  },
  {
    app_words: ["office", "excel", "word", "powerpoint", "outlook", "teams", "onenote"],
    synonyms: ["microsoft", "ms", "productivity", "documents", "spreadsheets", "sheets", "slides", "mail", "chat"],
  },
  {
    app_words: ["photoshop", "illustrator", "premiere", "after effects", "acrobat", "adobe"],
    synonyms: ["adobe", "creative", "design", "photo", "image", "editor", "video", "graphics", "pdf"],
  },
  {
    app_words: ["discord"],
    synonyms: ["chat", "voice", "call", "gaming", "group", "social"],
  },
  {
    app_words: ["spotify"],
    synonyms: ["music", "audio", "song", "podcast", "streaming"],
  },
];

/** The lowercased texts of a record and the synonym groups they bring in; the same for every query. */
export interface SearchTerms {
  name: string;
  publisher: string;
  groups: readonly SynonymGroup[];
}

export function search_terms(name: string, publisher: string): SearchTerms {
  const lower_name = to_lower(name);
  const lower_publisher = to_lower(publisher);
  const groups = SYNONYM_GROUPS.filter((group) =>
    group.app_words.some((word) => lower_name.includes(word) || lower_publisher.includes(word)),
  );
  return { name: lower_name, publisher: lower_publisher, groups };
}

/** The query (already lowercased) against a record's terms. */
export function terms_match(terms: SearchTerms, lower_query: string): boolean {
  if (terms.name.includes(lower_query) || terms.publisher.includes(lower_query)) return true;
  const in_word = (word: string) => word.includes(lower_query);
  return terms.groups.some((group) => group.synonyms.some(in_word) || group.app_words.some(in_word));
}

/**
 * True when the query is part of the name or publisher, or part of a word of a synonym group
 * that the name or publisher brings in.
 */
export function matches_search(name: string, publisher: string, query: string): boolean {
  return terms_match(search_terms(name, publisher), to_lower(query));
}

// A record's texts never change, so its search terms are kept with it across keystrokes.
const terms_of_record = new WeakMap<InstalledApp, SearchTerms>();

/** `search_terms` of a record's name and publisher (empty when absent), computed once per record. */
export function record_terms(app: InstalledApp): SearchTerms {
  let terms = terms_of_record.get(app);
  if (terms === undefined) {
    terms = search_terms(app.name, app.publisher ?? "");
    terms_of_record.set(app, terms);
  }
  return terms;
}
