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

const contains_query = (query: string) => (word: string) => word.includes(query);

/**
 * True when the query is part of the name or publisher, or part of a word of a synonym group
 * that the name or publisher brings in.
 */
export function matches_search(name: string, publisher: string, query: string): boolean {
  const lower_name = to_lower(name);
  const lower_publisher = to_lower(publisher);
  const lower_query = to_lower(query);
  if (lower_name.includes(lower_query) || lower_publisher.includes(lower_query)) return true;
  const in_group_word = contains_query(lower_query);
  return SYNONYM_GROUPS.some(
    (group) =>
      group.app_words.some((word) => lower_name.includes(word) || lower_publisher.includes(word)) &&
      (group.synonyms.some(in_group_word) || group.app_words.some(in_group_word)),
  );
}
