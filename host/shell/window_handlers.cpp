/*
 * Event callbacks for the shell. Each one first checks the event's kind, button, state or window
 * label and returns early on anything else, then looks up a window by label through the app and
 * shows, hides, focuses or exits. A window that cannot be found is skipped quietly, and the
 * results of show, hide and focus are discarded.
 */
#include "shell/window_handlers.h"

#include "manifest/manifest.h"

namespace vantrel {

namespace {

void show_main_window(platform::ShellApp& app)
{
    auto* main = app.window(main_window_label);
    if (!main)
        return;
    (void)main->show();
    (void)main->focus();
}

}

void on_tray_icon_event(platform::ShellApp& app, platform::TrayIconEvent const& event)
{
    if (event.kind != platform::TrayIconEvent::Kind::Click || event.button != platform::MouseButton::Left
        || event.button_state != platform::MouseButtonState::Up)
        return;
    show_main_window(app);
}

void on_tray_menu_event(platform::ShellApp& app, platform::TrayMenuEvent const& event)
{
    if (event.id == "quit")
        app.exit(0);
    else if (event.id == "show")
        show_main_window(app);
}

void on_main_window_event(platform::ShellWindow& window, platform::WindowEvent& event)
{
    // Only the main window's close is refused; every other window closes normally.
    if (event.kind != platform::WindowEvent::Kind::CloseRequested || window.label() != main_window_label)
        return;
    event.refuse_close();
    (void)window.hide();
}

void toggle_launcher(platform::ShellApp& app, platform::HotKeyEvent const& event)
{
    if (event.state != platform::HotKeyState::Pressed)
        return;
    auto* launcher = app.window(launcher_window_label);
    if (!launcher)
        return;
    // When visibility cannot be read, the launcher is treated as hidden and is shown.
    auto visible = launcher->is_visible();
    if (visible && *visible) {
        (void)launcher->hide();
        return;
    }
    (void)launcher->show();
    (void)launcher->center();
    (void)launcher->focus();
}

}
