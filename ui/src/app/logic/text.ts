// Text rules shared with the host: Unicode White_Space (not the script's \s, which adds U+FEFF
// and leaves out U+0085), full Unicode case mapping, and code-point order (not UTF-16 units).

const EDGE_WHITE_SPACE = /^\p{White_Space}+|\p{White_Space}+$/gu;
const WHITE_SPACE_RUN = /\p{White_Space}+/u;
const ALPHABETIC = /^\p{Alphabetic}/u;

export function trim_white_space(text: string): string {
  return text.replace(EDGE_WHITE_SPACE, "");
}

/** Words between runs of white space; leading and trailing white space gives no empty word. */
export function split_words(text: string): string[] {
  return text.split(WHITE_SPACE_RUN).filter((word) => word !== "");
}

/** Full default lower-case mapping (one character may become several; final sigma kept). */
export function to_lower(text: string): string {
  return text.toLowerCase();
}

/** Full default upper-case mapping ("ß" becomes "SS"). */
export function to_upper(text: string): string {
  return text.toUpperCase();
}

/** The first `count` characters (code points, not UTF-16 units). */
export function first_chars(text: string, count: number): string {
  let result = "";
  let taken = 0;
  for (const char of text) {
    if (taken++ === count) break;
    result += char;
  }
  return result;
}

export function starts_alphabetic(text: string): boolean {
  return ALPHABETIC.test(text);
}

// Surrogates (U+D800..U+DFFF) stand for code points above U+FFFF, so they must order after
// U+E000..U+FFFF; shifting both ranges makes unit order equal code-point order.
function code_point_rank(unit: number): number {
  if (unit >= 0xe000) return unit - 0x800;
  if (unit >= 0xd800) return unit + 0x2000;
  return unit;
}

/** Orders texts by code point (the same as by UTF-8 bytes); a proper prefix comes first. */
export function compare_code_points(a: string, b: string): number {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; i++) {
    const x = a.charCodeAt(i);
    const y = b.charCodeAt(i);
    if (x !== y) return code_point_rank(x) - code_point_rank(y);
  }
  return a.length - b.length;
}
