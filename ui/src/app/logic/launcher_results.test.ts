import { describe, expect, it } from "vitest";
import { launcher_results } from "./launcher_results";
import { app } from "./test_apps";

// In host order (by lowercased name), as the catalogue arrives.
const CATALOGUE = [
  app({ name: "7-Zip", version: "23.01" }),
  app({ name: "alpha", publisher: "Acme" }),
  app({ name: "Beta" }),
  app({ name: "Chrome Canary", publisher: "Google" }),
  app({ name: "Delta", can_execute: false }),
  app({ name: "epsilon" }),
  app({ name: "PyCharm" }),
  app({ name: "Steam", publisher: "Valve" }),
  app({ name: "Zeta", version: "9.9.9" }),
];
const names = (apps: { name: string }[]) => apps.map((a) => a.name);

describe("launcher_results", () => {
  it.each([
    { name: "no query, no recents: first five by lowercased name", query: "", recents: [], expected: ["7-Zip", "alpha", "Beta", "Chrome Canary", "epsilon"] },
    { name: "recents first in their order; unknown and unlaunchable keys count for nothing", query: "", recents: ["Zeta", "gone", "Delta", "Beta"], expected: ["Zeta", "Beta", "7-Zip", "alpha", "Chrome Canary"] },
    { name: "a query keeps catalogue order, not recent order", query: "a", recents: ["Zeta"], expected: ["alpha", "Beta", "Chrome Canary", "PyCharm", "Steam"] },
    { name: "capitals match and the publisher counts", query: "ACME", recents: [], expected: ["alpha"] },
    { name: "a synonym group brings an application in", query: "java", recents: [], expected: ["PyCharm"] },
    { name: "the version alone does not match", query: "9.9", recents: [], expected: [] },
    { name: "a query is not trimmed", query: "canary ", recents: [], expected: [] },
    { name: "never an application that cannot be launched", query: "delta", recents: [], expected: [] },
  ])("$name", ({ query, recents, expected }) => {
    expect(names(launcher_results(CATALOGUE, query, recents))).toEqual(expected);
  });

  it("orders unlisted records by lowercased name bytes, equal names in catalogue order", () => {
    const apps = [app({ name: "éclair" }), app({ name: "Zed" }), app({ name: "b", key: "b1" }), app({ name: "B", key: "b2" })];
    expect(launcher_results(apps, "", []).map((a) => a.key)).toEqual(["b1", "b2", "Zed", "éclair"]);
  });
});
