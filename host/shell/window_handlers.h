#pragma once

#include "platform/shell.h"

namespace vantrel {

// A left click released over the tray icon shows and focuses the main window.
void on_tray_icon_event(platform::ShellApp& app, platform::TrayIconEvent const& event);

// "show" brings the main window back; "quit" ends the host with exit code 0.
void on_tray_menu_event(platform::ShellApp& app, platform::TrayMenuEvent const& event);

// Closing the main window only hides it; every other event passes through.
void on_main_window_event(platform::ShellWindow& window, platform::WindowEvent& event);

// Alt+Space: hides a visible launcher, otherwise shows, centres and focuses it. Releases do nothing.
void toggle_launcher(platform::ShellApp& app, platform::HotKeyEvent const& event);

}
