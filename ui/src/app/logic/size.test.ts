import { describe, expect, it } from "vitest";
import { format_size, to_fixed_half_even } from "./size";

describe("format_size", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "2 KB"], // 1.5 rounds to even
    [2560, "2 KB"], // 2.5 too
    [3584, "4 KB"], // 3.5
    [1048575, "1024 KB"], // the lower unit's rounding may show 1024
    [1048576, "1.0 MB"],
    [1101004, "1.0 MB"], // just below 1.05 MB
    [1153433, "1.1 MB"],
    [1310720, "1.2 MB"], // exactly 1.25 MB to even
    [1441792, "1.4 MB"], // exactly 1.375 MB
    [1572864, "1.5 MB"],
    [1073741823, "1024.0 MB"],
    [1073741824, "1.00 GB"],
    [1610612736, "1.50 GB"],
    [1078984704, "1.00 GB"], // exactly 1.0048828125 GB
    [1084227584, "1.01 GB"], // exactly 1.009765625 GB
    [1207959552, "1.12 GB"], // exactly 1.125 GB to even
    [1476395008, "1.38 GB"], // exactly 1.375 GB to even
    [1079525376, "1.01 GB"], // 1.00538 GB, above the half
    [1024 ** 4, "1024.00 GB"], // no TB unit
    [Number.MAX_SAFE_INTEGER, "8388608.00 GB"],
  ])("%d bytes → %s", (bytes, text) => {
    expect(format_size(bytes)).toBe(text);
  });
});

describe("to_fixed_half_even", () => {
  it.each([
    [0.5, 0, "0"],
    [1.5, 0, "2"],
    [9.5, 0, "10"],
    [0.125, 2, "0.12"],
    [0.375, 2, "0.38"],
    [0.0625, 1, "0.1"],
    [0.05, 1, "0.1"], // 0.05 is a little above the half in binary
    [99.995, 2, "100.00"],
    [1023.96875, 1, "1024.0"],
  ])("%d to %d places → %s", (value, decimals, text) => {
    expect(to_fixed_half_even(value, decimals)).toBe(text);
  });
});
