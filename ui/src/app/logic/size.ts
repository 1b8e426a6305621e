const KIB = 2 ** -10;

/**
 * Fixed-point text with `decimals` digits, an exact half going to the even digit. The values
 * here are byte counts times a power of two, so their exact decimal expansion is short enough
 * for toFixed to give it whole; toFixed's own rounding sends halves up.
 */
export function to_fixed_half_even(value: number, decimals: number): string {
  const exact = value.toFixed(40);
  const point = exact.indexOf(".");
  const kept = exact.slice(0, point) + exact.slice(point + 1, point + 1 + decimals);
  const rest = exact.slice(point + 1 + decimals).replace(/0+$/, "");
  const last_digit_odd = Number(kept[kept.length - 1]) % 2 === 1;
  const round_up = rest > "5" || (rest === "5" && last_digit_odd);
  const digits = (BigInt(kept) + (round_up ? 1n : 0n)).toString().padStart(decimals + 1, "0");
  if (decimals === 0) return digits;
  return `${digits.slice(0, -decimals)}.${digits.slice(-decimals)}`;
}

/** Size text in powers of 1,024; the unit changes only at the exact power. */
export function format_size(bytes: number): string {
  const kb = bytes * KIB;
  const mb = kb * KIB;
  const gb = mb * KIB;
  if (gb >= 1) return `${to_fixed_half_even(gb, 2)} GB`;
  if (mb >= 1) return `${to_fixed_half_even(mb, 1)} MB`;
  if (kb >= 1) return `${to_fixed_half_even(kb, 0)} KB`;
  return `${bytes} B`;
}
