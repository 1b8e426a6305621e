// Catalogue records as the host sends them (sorted by lowercased name, disk_size always null).
export function record(key, name, fields = {}) {
  return {
    key,
    name,
    version: null,
    publisher: null,
    install_date: null,
    install_location: null,
    uninstall_string: null,
    display_icon: null,
    icon_data: null,
    can_execute: true,
    uninstall_diagnostic: { can_uninstall: true, reason: null },
    disk_size: null,
    launchers: [],
    ...fields,
  };
}

// A one-pixel PNG, the form the host sends icon images in.
export const ICON_DATA =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

export const CATALOGUE = [
  record("HKLM\\7zip", "7-Zip", { publisher: "Igor Pavlov", version: "23.01", install_location: "/opt/7zip" }),
  record("HKLM\\alpha", "Alpha Notes", { publisher: "acme", version: "1.2.3", install_location: "/opt/alpha" }),
  record("HKLM\\blank", "Blank Folder App", { publisher: "", install_location: " \u3000 " }),
  record("HKLM\\chrome", "Google Chrome", {
    publisher: "Google LLC",
    version: "120.0.6099.130",
    install_location: "/opt/chrome",
    icon_data: ICON_DATA,
  }),
  record("HKLM\\nvidia", "NVIDIA Graphics Driver", {
    publisher: "NVIDIA Corporation",
    install_location: "/opt/nvidia",
  }),
  record("HKLM\\pycharm", "PyCharm Community", { publisher: "JetBrains s.r.o.", install_location: "/opt/pycharm" }),
  record("HKLM\\readme", "Readme Viewer", { publisher: "Acme", can_execute: false }),
  record("HKLM\\steam", "Steam", { publisher: "Valve", install_location: "/opt/steam" }),
  record("HKLM\\eclair", "Éclair Draw", { install_location: "/opt/eclair" }),
];

// Steam as the drawer shows it in full: dates, folders, commands, executables and a note on uninstalling.
export const STEAM_IN_FULL = record("HKLM\\steam", "Steam", {
  publisher: "Valve",
  version: "2.10.91.91",
  install_date: "20240115",
  install_location: "C:\\Program Files (x86)\\Steam",
  uninstall_string: '"C:\\Program Files (x86)\\Steam\\uninstall.exe"',
  display_icon: "C:\\Program Files (x86)\\Steam\\steam.exe",
  uninstall_diagnostic: { can_uninstall: true, reason: "The uninstaller may ask to close running games first." },
  launchers: [
    { name: "steam.exe", path: "C:\\Program Files (x86)\\Steam\\steam.exe", is_main: true, is_cli: false },
    { name: "steamcmd.exe", path: "C:\\Program Files (x86)\\Steam\\steamcmd.exe", is_main: false, is_cli: true },
  ],
});

/** The catalogue with Steam in full in its place. */
export const DETAILED_CATALOGUE = CATALOGUE.map((app) => (app.key === STEAM_IN_FULL.key ? STEAM_IN_FULL : app));

export const DIAGNOSTICS = {
  osInfo: "Windows 11 Pro 23H2 (Build 22631)",
  cpuInfo: "AMD Ryzen 7 5800X 8-Core Processor (16 logical cores)",
  ramInfo: "31.9 GB total, 18.2 GB available",
  userInfo: "alice@DESKTOP-1234",
};
