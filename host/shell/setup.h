#pragma once

#include "manifest/manifest.h"
#include "commands/host_state.h"
#include "platform/shell.h"

namespace vantrel {

inline constexpr std::string_view launcher_page = "index.html?view=launcher";
inline constexpr std::string_view hot_key_text = "Alt+Space";

// The manifest's windows as the shell opens them before setup.
std::vector<platform::WindowSpec> manifest_window_specs(Manifest const& manifest);

// The launcher window as setup creates it: hidden, frameless, transparent, on top, not in the taskbar.
platform::WindowSpec launcher_window_spec();

// The tray menu in the order shown: Show above Quit.
std::vector<platform::TrayMenuItem> tray_menu_items();

// Runs once on the UI thread after the main window exists. Only the tray can make it fail; the
// launcher window and the hot key are simply absent when they cannot be had.
Result<void> setup(platform::ShellApp& app, HostState& state, Manifest const& manifest);

}
