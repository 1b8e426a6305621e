import { describe, expect, it } from "vitest";
import { add_recent, load_recents, remove_recent, save_recents, type RecentsStorage } from "./recents";

/** A storage holding at most the one item, optionally failing reads or writes. */
function memory(initial?: string, fail: { read?: boolean; write?: boolean } = {}) {
  const items = new Map<string, string>();
  if (initial !== undefined) items.set("recents_history", initial);
  const store = {
    getItem(key: string) {
      if (fail.read) throw new Error("SecurityError");
      return items.get(key) ?? null;
    },
    setItem(key: string, value: string) {
      if (fail.write) throw new Error("QuotaExceededError");
      items.set(key, value);
    },
  };
  return { items, storage: (() => store) as RecentsStorage };
}

const keys = (count: number, prefix = "k") => Array.from({ length: count }, (_, i) => `${prefix}${i}`);

describe("load_recents", () => {
  it.each([
    ["stored order", "a|b|c", ["a", "b", "c"]],
    ["one key", "a", ["a"]],
    ["empty pieces dropped", "|a||b|", ["a", "b"]],
    ["only separators", "||", []],
    ["empty item", "", []],
    ["missing item", undefined, []],
    ["duplicates kept", "a|b|a", ["a", "b", "a"]],
    ["more than the limit kept", keys(25).join("|"), keys(25)],
    ["white space is part of a key", " a | b", [" a ", " b"]],
  ])("%s", (_name, stored, expected) => {
    expect(load_recents(memory(stored).storage)).toEqual(expected);
  });

  it.each([
    ["a read that throws", memory("a", { read: true }).storage],
    ["a storage getter that throws", (() => { throw new Error("denied"); }) as RecentsStorage],
    ["no storage", (() => null) as RecentsStorage],
  ])("is empty with %s", (_name, storage) => {
    expect(load_recents(storage)).toEqual([]);
  });
});

describe("add_recent and remove_recent", () => {
  it.each([
    ["adds to the front", ["a", "b"], "c", ["c", "a", "b"]],
    ["moves an existing key", ["a", "b", "c"], "c", ["c", "a", "b"]],
    ["removes every older copy", ["a", "b", "a"], "a", ["a", "b"]],
    ["exact comparison", ["A"], "a", ["a", "A"]],
    ["drops the oldest at 21", keys(20), "new", ["new", ...keys(19)]],
    ["cuts a long loaded list to 20", keys(25), "k3", ["k3", ...keys(20).filter((k) => k !== "k3")]],
  ])("add: %s", (_name, before, key, after) => {
    const { items, storage } = memory();
    expect(add_recent(before, key, storage)).toEqual(after);
    expect(items.get("recents_history")).toBe(after.join("|"));
  });

  it.each([
    ["one key", ["a", "b", "c"], "b", ["a", "c"], "a|c"],
    ["every copy", ["a", "b", "a"], "a", ["b"], "b"],
    ["the last key stores the empty text", ["a"], "a", [], ""],
    ["an unknown key", ["a"], "z", ["a"], "a"],
  ])("remove: %s", (_name, before, key, after, stored) => {
    const { items, storage } = memory();
    expect(remove_recent(before, key, storage)).toEqual(after);
    expect(items.get("recents_history")).toBe(stored);
  });

  it("leaves the caller's list unchanged", () => {
    const before = ["a", "b"];
    add_recent(before, "b", memory().storage);
    remove_recent(before, "a", memory().storage);
    expect(before).toEqual(["a", "b"]);
  });

  it.each([
    ["a write that throws", memory(undefined, { write: true }).storage],
    ["a storage getter that throws", (() => { throw new Error("denied"); }) as RecentsStorage],
    ["no storage", (() => undefined) as RecentsStorage],
  ])("still changes the list with %s", (_name, storage) => {
    expect(add_recent(["a"], "b", storage)).toEqual(["b", "a"]);
    expect(remove_recent(["a", "b"], "a", storage)).toEqual(["b"]);
    expect(() => save_recents(["a"], storage)).not.toThrow();
  });
});

describe("stored form", () => {
  it("comes back whole at the next start", () => {
    const { storage } = memory();
    let list = add_recent([], "a", storage);
    list = add_recent(list, "b", storage);
    list = remove_recent(list, "a", storage);
    expect(load_recents(storage)).toEqual(list);
  });

  it("splits a key that holds the separator", () => {
    const { items, storage } = memory();
    add_recent(["x"], "a|b", storage);
    expect(items.get("recents_history")).toBe("a|b|x");
    expect(load_recents(storage)).toEqual(["a", "b", "x"]);
  });

  it("reads and writes the window's localStorage by default", () => {
    localStorage.setItem("recents_history", "|p|q|");
    expect(load_recents()).toEqual(["p", "q"]);
    add_recent(["p", "q"], "r");
    expect(localStorage.getItem("recents_history")).toBe("r|p|q");
    localStorage.removeItem("recents_history");
  });
});
