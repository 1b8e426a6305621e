import { describe, expect, it } from "vitest";
import { install_date_text } from "./install_date";

describe("install_date_text", () => {
  it.each([
    { stored: undefined, shown: "Not available" },
    { stored: "20240115", shown: "2024-01-15" },
    { stored: "2024-01-15", shown: "2024-01-15" },
    { stored: "2024011", shown: "2024011" },
    { stored: "", shown: "" },
    { stored: "abcdefgh", shown: "abcd-ef-gh" },
    // Eight characters beyond one UTF-16 unit each are split between characters.
    { stored: "２０２４０１１５", shown: "２０２４-０１-１５" },
    { stored: "😀😀😀😀😀😀😀😀", shown: "😀😀😀😀-😀😀-😀😀" },
  ])("$stored is shown as $shown", ({ stored, shown }) => {
    expect(install_date_text(stored)).toBe(shown);
  });
});
