import { describe, expect, it } from "vitest";
import { matches_search, SYNONYM_GROUPS } from "./search";

describe("matches_search", () => {
  it.each([
    // own texts, both sides lowercased
    ["Mozilla Firefox", "Mozilla", "FIREFOX", true],
    ["Mozilla Firefox", "Mozilla", "zilla", true],
    ["Foo", "Acme Corp", "acme", true],
    ["Foo", "", "bar", false],
    ["Foo", "", "", true],
    ["ÅNGSTRÖM Tool", "", "ångström", true],
    // one synonym word per group
    ["PyCharm Community", "", "java", true],
    ["Visual Studio Code", "", "c++", true],
    ["Steam", "Valve", "gamer", true],
    ["Brave", "", "surf", true],
    ["Microsoft Excel", "", "spreadsheets", true],
    ["Photoshop 2025", "", "graphics", true],
    ["Discord", "", "voice", true],
    ["Spotify", "", "podcast", true],
    // part of a word: five letters of "datagrip" through an app word of group 1
    ["IntelliJ IDEA", "", "datag", true],
    ["Excel Viewer", "", "ms", true],
    // brought in by the publisher alone
    ["Toolkit", "JetBrains s.r.o.", "kotlin", true],
    ["Reader DC", "Adobe Inc.", "pdf", true],
    // "edge" inside a longer word still brings in browsers
    ["Knowledge Base", "", "web", true],
    // a group that applies but does not match passes on to the next one
    ["Steam Chat for Discord", "", "social", true],
    // no group applies
    ["Notepad", "", "editor", false],
    ["Calculator", "", "ms", false],
    // a synonym of a group the record does not belong to
    ["Spotify", "", "java", false],
    // a single space: contained in group words that have one
    ["Tor Browser", "", " ", true],
    ["Code", "", " ", false],
    ["VSCode", "", " ", true], // group 2's "visual studio"
  ])("%j / %j / %j", (name, publisher, query, expected) => {
    expect(matches_search(name, publisher, query)).toBe(expected);
  });

  it("keeps the eight groups, all words lower case", () => {
    expect(SYNONYM_GROUPS).toHaveLength(8);
    for (const group of SYNONYM_GROUPS) {
      for (const word of [...group.app_words, ...group.synonyms]) expect(word).toBe(word.toLowerCase());
    }
  });
});
