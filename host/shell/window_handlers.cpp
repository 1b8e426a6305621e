#include "shell/window_handlers.h"

#include "manifest/manifest.h"

namespace vantrel {

namespace {

void show_main_window(ShellApp& app)
{
    auto* main = app.window(main_window_label);
    if (!main)
        return;
    (void)main->show();
    (void)main->focus();
}

}

void on_tray_icon_event(ShellApp& app, TrayIconEvent const& event)
{
    if (event.kind != TrayIconEvent::Kind::Click || event.button != MouseButton::Left
        || event.button_state != MouseButtonState::Up)
        return;
    show_main_window(app);
}

void on_tray_menu_event(ShellApp& app, TrayMenuEvent const& event)
{
    if (event.id == "quit")
        app.exit(0);
    else if (event.id == "show")
        show_main_window(app);
}

void on_main_window_event(ShellWindow& window, WindowEvent& event)
{
    if (event.kind != WindowEvent::Kind::CloseRequested || window.label() != main_window_label)
        return;
    event.refuse_close();
    (void)window.hide();
}

void toggle_launcher(ShellApp& app, HotKeyEvent const& event)
{
    if (event.state != HotKeyState::Pressed)
        return;
    auto* launcher = app.window(launcher_window_label);
    if (!launcher)
        return;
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
