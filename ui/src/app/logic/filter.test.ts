import { describe, expect, it } from "vitest";
import type { InstalledApp } from "../../services/records";
import { filtered_apps, type CatalogueView } from "./filter";
import { app } from "./test_apps";

const catalogue: InstalledApp[] = [
  app({ key: "code", name: "Visual Studio Code", publisher: "Microsoft Corporation", version: "1.95.3" }),
  app({ key: "chrome", name: "Google Chrome", publisher: "Google LLC", version: "131.0.6778" }),
  app({ key: "redist", name: "Microsoft Visual C++ 2022 Redistributable", publisher: "Microsoft Corporation" }),
  app({ key: "tool", name: "hidden tool", can_execute: false }),
  app({ key: "notes", name: "Notes", version: "2.1.0" }),
  app({ key: "tor", name: "Tor Browser" }),
  app({ key: "kb", name: "Knowledge Base" }),
  app({ key: "paint", name: "Paint", publisher: "Microsoft Corporation" }),
];

const view = (fields: Partial<CatalogueView>): CatalogueView => ({
  installed_apps: catalogue, search_query: "", launchable_only: true, hide_system: true, sort_by: "name_asc", ...fields,
});
const keys = (fields: Partial<CatalogueView>) => filtered_apps(view(fields)).map((a) => a.key);

describe("filters and search", () => {
  it.each([
    ["initial state hides the unlaunchable and the system records", {}, ["chrome", "kb", "notes", "tor", "code"]],
    ["launchable only off", { launchable_only: false }, ["chrome", "tool", "kb", "notes", "tor", "code"]],
    ["both off", { launchable_only: false, hide_system: false }, ["chrome", "tool", "kb", "redist", "notes", "paint", "tor", "code"]],
    ["query in capitals", { search_query: "GOOGLE" }, ["chrome"]],
    ["query through a synonym", { search_query: "browser" }, ["chrome", "kb", "tor"]],
    ["query in the version only", { search_query: "1.0" }, ["chrome", "notes"]],
    ["a single space is not trimmed", { search_query: " " }, ["chrome", "kb", "tor", "code"]],
    ["a query that matches nothing", { search_query: "zzz" }, []],
    ["search after the system filter", { search_query: "microsoft" }, ["code"]],
    ["search without the system filter", { search_query: "microsoft", hide_system: false }, ["redist", "paint", "code"]],
  ])("%s", (_name, fields, expected) => {
    expect(keys(fields)).toEqual(expected);
  });

  it("leaves the catalogue as it was", () => {
    const before = catalogue.map((a) => a.key);
    filtered_apps(view({ sort_by: "name_desc", launchable_only: false }));
    expect(catalogue.map((a) => a.key)).toEqual(before);
  });
});

describe("sorting", () => {
  const records = [
    app({ key: "b1", name: "beta", publisher: "Zed", install_date: "20230105", disk_size: 10 }),
    app({ key: "a", name: "Alpha", install_date: "20240101" }),
    app({ key: "b2", name: "Beta", publisher: "", disk_size: 0 }),
    app({ key: "c", name: "Émile", publisher: "acme", install_date: "20240101", disk_size: 300 }),
    app({ key: "d", name: "zulu", publisher: "Bolt", install_date: "2022", disk_size: 10 }),
  ];
  const sort = (sort_by: string) => keys({ installed_apps: records, sort_by });
  it.each([
    ["name_asc", ["a", "b1", "b2", "d", "c"]], // é after z in code-point order
    ["name_desc", ["c", "d", "b1", "b2", "a"]], // equal names keep their order in both directions
    ["publisher", ["a", "b2", "c", "d", "b1"]], // absent and empty first
    ["date_newest", ["a", "c", "b1", "d", "b2"]], // as stored, absent last
    ["size_desc", ["c", "b1", "d", "a", "b2"]], // absent counts as 0
    ["size_asc", ["b2", "b1", "d", "c", "a"]], // absent goes last
    ["other", ["b1", "a", "b2", "c", "d"]],
    ["toString", ["b1", "a", "b2", "c", "d"]],
  ])("%s", (sort_by, expected) => {
    expect(sort(sort_by)).toEqual(expected);
  });

  it("reorders as sizes arrive", () => {
    const before = filtered_apps(view({ installed_apps: records, sort_by: "size_desc" })).map((a) => a.key);
    const sized = records.map((a) => (a.key === "a" ? { ...a, disk_size: 1000 } : a));
    const after = filtered_apps(view({ installed_apps: sized, sort_by: "size_desc" })).map((a) => a.key);
    expect([before[0], after[0]]).toEqual(["c", "a"]);
  });
});
