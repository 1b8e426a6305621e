import { first_chars, split_words, to_upper } from "./text";

export const AVATAR_GRADIENTS = [
  "linear-gradient(135deg, #ff5e62 0%, #ff9966 100%)",
  "linear-gradient(135deg, #11998e 0%, #38ef7d 100%)",
  "linear-gradient(135deg, #00c6ff 0%, #0072ff 100%)",
  "linear-gradient(135deg, #fc466b 0%, #3f5efb 100%)",
  "linear-gradient(135deg, #8a2387 0%, #e94057 100%)",
] as const;

export interface AvatarStyle {
  initials: string;
  gradient: string;
}

function initials(name: string): string {
  const words = split_words(name);
  if (words.length === 0) return "";
  if (words.length === 1) return to_upper(first_chars(words[0], 2));
  return to_upper(first_chars(words[0], 1) + first_chars(words[1], 1));
}

/** Over the name as given (untrimmed, case kept), one code point at a time. */
export function name_hash(name: string): number {
  let h = 0;
  for (const char of name) h = (char.codePointAt(0)! + h * 31) % 360;
  return h;
}

export function avatar_style(name: string): AvatarStyle {
  return { initials: initials(name), gradient: AVATAR_GRADIENTS[name_hash(name) % 5] };
}
