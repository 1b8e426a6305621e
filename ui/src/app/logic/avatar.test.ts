import { describe, expect, it } from "vitest";
import { AVATAR_GRADIENTS, avatar_style } from "./avatar";

describe("avatar_style", () => {
  it.each([
    ["abc", "AB", 234], // h runs 97, 225, 234
    ["Visual Studio Code", "VS", 263],
    ["a", "A", 97],
    ["", "", 0],
    ["   ", "", 96], // blanks: no initials, but a hash of their own
    ["  steam  ", "ST", 336],
    ["ßtool", "SST", 159], // full upper-casing: two capitals for one character
    ["émile zola", "ÉZ", 196],
    ["𝒳y", "𝒳Y", 198], // one character above U+FFFF, not two units
    ["\u3000lead\u0085trail", "LT", 197],
  ])("%j", (name, initials, hash) => {
    expect(avatar_style(name)).toEqual({ initials, gradient: AVATAR_GRADIENTS[hash % 5] });
  });

  it.each([
    ["", "linear-gradient(135deg, #ff5e62 0%, #ff9966 100%)"],
    ["abe", "linear-gradient(135deg, #11998e 0%, #38ef7d 100%)"],
    ["abf", "linear-gradient(135deg, #00c6ff 0%, #0072ff 100%)"],
    ["abg", "linear-gradient(135deg, #fc466b 0%, #3f5efb 100%)"],
    ["abc", "linear-gradient(135deg, #8a2387 0%, #e94057 100%)"],
  ])("%j has the gradient %s", (name, gradient) => {
    expect(avatar_style(name).gradient).toBe(gradient);
  });

  it("gives the same initials but its own gradient to names differing in case", () => {
    const lower = avatar_style("zed");
    const upper = avatar_style("ZED");
    expect(lower.initials).toBe(upper.initials);
    expect([lower.gradient, upper.gradient]).toEqual([AVATAR_GRADIENTS[3], AVATAR_GRADIENTS[2]]);
  });
});
