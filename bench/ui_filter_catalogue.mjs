// A deterministic catalogue as the host sends it (absent values null, sorted by lowercased name):
// names of two or three words, a third without a publisher, a fifth not launchable.
const WORDS = [
  "visual", "studio", "code", "steam", "chrome", "office", "driver", "runtime", "python", "node",
  "photo", "editor", "music", "player", "cloud", "sync", "backup", "game", "launcher", "studio",
  "zip", "viewer", "notes", "terminal", "git", "docker", "update", "nvidia", "redistributable", "tool",
];
const PUBLISHERS = ["Microsoft Corporation", "Valve", "Google LLC", "Adobe Inc.", "JetBrains s.r.o.", "", "Ünïcode GmbH"];

export function generated_catalogue(count) {
  let seed = 12345;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const apps = [];
  for (let i = 0; i < count; i += 1) {
    const words = Array.from({ length: 2 + next(2) }, () => WORDS[next(WORDS.length)]);
    apps.push({
      key: `HKLM\\Software\\Uninstall\\app-${i}`,
      name: words.map((w) => w[0].toUpperCase() + w.slice(1)).join(" ") + ` ${i}`,
      version: `${next(20)}.${next(10)}.${next(1000)}`,
      publisher: next(3) === 0 ? null : PUBLISHERS[next(PUBLISHERS.length)],
      install_date: `20${10 + next(15)}0${1 + next(9)}1${next(9)}`,
      install_location: `C:\\Program Files\\${words.join(" ")}`,
      uninstall_string: null,
      display_icon: null,
      icon_data: null,
      can_execute: next(5) !== 0,
      uninstall_diagnostic: { can_uninstall: true, reason: null },
      disk_size: null,
      launchers: [],
    });
  }
  return apps.sort((a, b) => (a.name.toLowerCase() < b.name.toLowerCase() ? -1 : 1));
}

/** Typing each text letter by letter, then deleting it again: one query per keystroke. */
export function keystrokes(texts) {
  const queries = [];
  for (const text of texts) {
    for (let n = 1; n <= text.length; n += 1) queries.push(text.slice(0, n));
    for (let n = text.length - 1; n >= 0; n -= 1) queries.push(text.slice(0, n));
  }
  return queries;
}

export const TYPED = ["visual studio", "java", "chrome 12", "ms", "ünï"];

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}
