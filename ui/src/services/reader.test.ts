import { describe, expect, it } from "vitest";
import { list_of, map_of, read_bool, read_string, read_u32, read_u64 } from "./reader";

describe("scalar readers", () => {
  it.each([
    ["text", read_string, "abc", { ok: true, value: "abc" }],
    ["empty text", read_string, "", { ok: true, value: "" }],
    ["number as text", read_string, 5, { ok: false, error: "invalid type: floating point `5`, expected a string" }],
    ["null as text", read_string, null, { ok: false, error: "invalid type: unit value, expected a string" }],
    ["missing as text", read_string, undefined, { ok: false, error: "invalid type: unit value, expected a string" }],
    ["list as text", read_string, [], { ok: false, error: "invalid type: sequence, expected a string" }],
    ["object as text", read_string, {}, { ok: false, error: "invalid type: map, expected a string" }],
    ["boolean", read_bool, false, { ok: true, value: false }],
    ["text as boolean", read_bool, "true", { ok: false, error: 'invalid type: string "true", expected a boolean' }],
    ["number as boolean", read_bool, 1.5, { ok: false, error: "invalid type: floating point `1.5`, expected a boolean" }],
    ["boolean as u64", read_u64, true, { ok: false, error: "invalid type: boolean `true`, expected u64" }],
  ])("%s", (_name, read, value, expected) => {
    expect(read(value)).toEqual(expected);
  });
});

describe("unsigned ranges", () => {
  const max = 9007199254740991;
  it.each([
    ["u64", read_u64, 0, { ok: true, value: 0 }],
    ["u64", read_u64, -0, { ok: true, value: 0 }],
    ["u64", read_u64, max, { ok: true, value: max }],
    ["u64", read_u64, max + 1, { ok: false, error: "invalid type: floating point `9007199254740992`, expected u64" }],
    ["u64", read_u64, 1.5, { ok: false, error: "invalid type: floating point `1.5`, expected u64" }],
    ["u64", read_u64, -1, { ok: false, error: "invalid value: floating point `-1`, expected u64" }],
    ["u64", read_u64, "12", { ok: false, error: 'invalid type: string "12", expected u64' }],
    ["u32", read_u32, 4294967295, { ok: true, value: 4294967295 }],
    ["u32", read_u32, 4294967296, { ok: false, error: "invalid value: floating point `4294967296`, expected u32" }],
    ["u32", read_u32, max + 1, { ok: false, error: "invalid type: floating point `9007199254740992`, expected u32" }],
    ["u32", read_u32, null, { ok: false, error: "invalid type: unit value, expected u32" }],
  ])("%s of %s", (_type, read, value, expected) => {
    expect(read(value)).toEqual(expected);
  });
});

describe("containers", () => {
  const strings = list_of(read_string);
  const numbers = map_of(read_u64);
  it.each([
    ["list in order", strings, ["b", "a"], { ok: true, value: ["b", "a"] }],
    ["empty list", strings, [], { ok: true, value: [] }],
    ["first bad element", strings, ["a", 1, null], { ok: false, error: "invalid type: floating point `1`, expected a string" }],
    ["object as list", strings, { 0: "a" }, { ok: false, error: "invalid type: map, expected a sequence" }],
    ["null as list", strings, null, { ok: false, error: "invalid type: unit value, expected a sequence" }],
    ["list as map", numbers, [1], { ok: false, error: "invalid type: sequence, expected a map" }],
    ["bad map value", numbers, { a: 1, b: -2 }, { ok: false, error: "invalid value: floating point `-2`, expected u64" }],
  ])("%s", (_name, read, value, expected) => {
    expect(read(value)).toEqual(expected);
  });

  it("reads a map with a key that is special to plain objects", () => {
    const read = numbers(JSON.parse('{"__proto__": 1, "a": 2}'));
    expect(read.ok && [...read.value]).toEqual([["__proto__", 1], ["a", 2]]);
  });
});
