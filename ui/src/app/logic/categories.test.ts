import { describe, expect, it } from "vitest";
import { categorize, category_badge_class, grouped_apps } from "./categories";
import { app } from "./test_apps";

describe("categorize", () => {
  it.each([
    ["Steam", "", "", "Games"],
    ["Some Tool", "", "D:\\SteamLibrary\\steamapps\\common\\X", "Games"],
    ["Steam Update Helper", "", "", "Games"], // earlier category wins over "update"
    ["Legit Tool", "", "", "Development Tools"], // "git" inside a word
    ["Python 3.12", "Python Software Foundation", "", "Development Tools"],
    ["Password Safe", "", "", "Productivity & Office"], // "word" inside a word
    ["Reader", "Adobe Inc.", "", "Productivity & Office"],
    ["Microsoft Edge Update", "", "", "Web Browsers"], // browsers before "update"
    ["Mozilla FIREFOX", "", "", "Web Browsers"],
    ["Paint", "Microsoft Corporation", "", "System & Drivers"],
    ["Microsoft .NET Runtime", "", "", "System & Drivers"],
    ["Realtek Audio", "Realtek Semiconductor", "", "System & Drivers"],
    ["Calculator", "", "", "Other Utilities"],
    ["", "", "", "Other Utilities"],
    ["Tool", "", "C:\\Games", "Other Utilities"], // install location counts only for games
    ["Tool", "Steam", "", "Other Utilities"], // and the publisher only for its own lists
  ])("%j / %j / %j → %s", (name, publisher, location, category) => {
    expect(categorize(name, publisher, location)).toBe(category);
  });

  it.each([
    ["Games", "badge-category game"],
    ["Development Tools", "badge-category dev"],
    ["Productivity & Office", "badge-category office"],
    ["Web Browsers", "badge-category browser"],
    ["System & Drivers", "badge-category system"],
    ["Other Utilities", "badge-category utility"],
  ])("badge of %s", (category, badge) => {
    expect(category_badge_class(category)).toBe(badge);
  });
});

const titles = (apps: ReturnType<typeof app>[], group_by: string) =>
  grouped_apps(apps, group_by).map((g) => [g.title, g.apps.map((a) => a.key)]);

describe("grouped_apps", () => {
  it.each([
    ["alphabet: letters in byte order, # last",
      [app({ name: "beta" }), app({ name: "1Password" }), app({ name: "Alpha" }), app({ name: "apple" }), app({ name: "[x]" }), app({ name: "" }), app({ name: " lead" })],
      "alphabet", [["A", ["Alpha", "apple"]], ["B", ["beta"]], ["#", ["1Password", "[x]", "", " lead"]]]],
    ["alphabet: accented after Z, sharp s as SS",
      [app({ name: "éclair" }), app({ name: "zed" }), app({ name: "eagle" }), app({ name: "ßtool" }), app({ name: "Émile" })],
      "alphabet", [["E", ["eagle"]], ["SS", ["ßtool"]], ["Z", ["zed"]], ["É", ["éclair", "Émile"]]]],
    ["company: by lowercased name, then empty, then Unknown",
      [app({ name: "a" }), app({ name: "b", publisher: "zeta" }), app({ name: "c", publisher: "" }), app({ name: "d", publisher: "Alpha" }),
        app({ name: "e", publisher: "Unknown" }), app({ name: "f", publisher: "alpha" }), app({ name: "g", publisher: "unknown" }), app({ name: "h", publisher: "Beta" })],
      "company", [["Alpha", ["d"]], ["alpha", ["f"]], ["Beta", ["h"]], ["unknown", ["g"]], ["zeta", ["b"]], ["", ["c"]], ["Unknown", ["a", "e"]]]],
    ["type: by rank",
      [app({ name: "Calculator" }), app({ name: "Steam" }), app({ name: "Git" }), app({ name: "Chrome" }), app({ name: "Word" }), app({ name: "NVIDIA Driver" })],
      "type", [["Development Tools", ["Git"]], ["Games", ["Steam"]], ["Web Browsers", ["Chrome"]], ["Productivity & Office", ["Word"]],
        ["System & Drivers", ["NVIDIA Driver"]], ["Other Utilities", ["Calculator"]]]],
    ["none: one untitled group", [app({ name: "b" }), app({ name: "a" })], "none", [["", ["b", "a"]]]],
    ["none: also when empty", [], "none", [["", []]]],
    ["unknown scheme: one untitled group", [app({ name: "b" }), app({ name: "a" })], "size", [["", ["b", "a"]]]],
    ["unknown scheme: no group when empty", [], "size", []],
    ["alphabet: no group when empty", [], "alphabet", []],
  ])("%s", (_name, apps, group_by, expected) => {
    expect(titles(apps, group_by)).toEqual(expected);
  });

  it("leaves the input list unchanged", () => {
    const apps = [app({ name: "b" }), app({ name: "a" })];
    grouped_apps(apps, "none")[0].apps.pop();
    expect(apps.map((a) => a.name)).toEqual(["b", "a"]);
  });
});
