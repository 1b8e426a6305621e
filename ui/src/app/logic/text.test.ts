import { describe, expect, it } from "vitest";
import {
  compare_code_points, first_chars, split_words, starts_alphabetic, to_lower, to_upper, trim_white_space,
} from "./text";

describe("trim_white_space", () => {
  it.each([
    ["  a b  ", "a b"],
    ["\u0085\u00a0a\u3000\u2028", "a"],
    ["\ufeffa\ufeff", "\ufeffa\ufeff"], // BOM is not White_Space
    ["\u200ba", "\u200ba"], // nor is the zero-width space
    ["\t\n\v\f\r", ""],
    ["", ""],
  ])("%j → %j", (text, trimmed) => {
    expect(trim_white_space(text)).toBe(trimmed);
  });
});

describe("split_words", () => {
  it.each([
    ["Visual  Studio Code", ["Visual", "Studio", "Code"]],
    ["  lead and trail\u0085", ["lead", "and", "trail"]],
    ["a\u3000b", ["a", "b"]],
    ["   ", []],
    ["", []],
  ])("%j", (text, words) => {
    expect(split_words(text)).toEqual(words);
  });
});

describe("case mapping", () => {
  it.each([
    [to_lower, "ΟΔΟΣ ΣΑ", "\u03bf\u03b4\u03bf\u03c2 \u03c3\u03b1"], // final sigma only at a word end
    [to_lower, "ÄÖÜ ABC", "äöü abc"],
    [to_lower, "İ", "i\u0307"],
    [to_upper, "straße", "STRASSE"],
    [to_upper, "ﬁ", "FI"],
    [to_upper, "éa", "ÉA"],
  ])("%#: %j", (map, text, mapped) => {
    expect(map(text)).toBe(mapped);
  });
});

describe("first_chars and starts_alphabetic", () => {
  it.each([
    ["𝐀bc", 2, "𝐀b"],
    ["a", 2, "a"],
    ["", 1, ""],
  ])("first %s of %j", (text, count, expected) => {
    expect(first_chars(text, count)).toBe(expected);
  });

  it.each([
    ["A", true], ["É", true], ["Ж", true], ["漢", true], ["SS", true],
    ["1", false], ["#", false], [" ", false], ["", false], ["_", false],
  ])("%j alphabetic: %s", (text, alphabetic) => {
    expect(starts_alphabetic(text)).toBe(alphabetic);
  });
});

describe("compare_code_points", () => {
  it.each([
    ["a", "b", -1],
    ["B", "a", -1], // upper-case before lower-case
    ["ab", "a", 1], // the proper prefix first
    ["", "", 0],
    ["Z", "É", -1],
    // U+FF21 (one UTF-16 unit) orders before U+1F600 (a surrogate pair), unlike unit order.
    ["\uff21", "\u{1f600}", -1],
    ["\u{1f600}", "\uffff", 1],
    ["\u{10000}", "\u{10001}", -1],
  ])("%j vs %j", (a, b, sign) => {
    expect(Math.sign(compare_code_points(a, b))).toBe(sign);
  });
});
