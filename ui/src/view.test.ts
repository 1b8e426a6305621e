import { describe, expect, it } from "vitest";
import { choose_view } from "./view";

describe("choose_view", () => {
  it.each([
    { search: "?view=launcher", launcher: true },
    { search: "?mode=launcher-x", launcher: true },
    { search: "", launcher: false },
    { search: "?view=main", launcher: false },
    { search: "?view=Launcher", launcher: false },
    { search: undefined, launcher: false },
  ])("query $search", ({ search, launcher }) => {
    expect(choose_view(() => search)).toBe(launcher);
  });

  it("a query that cannot be read means the main window", () => {
    expect(
      choose_view(() => {
        throw new Error("no location");
      }),
    ).toBe(false);
  });
});
