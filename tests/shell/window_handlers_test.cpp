/*
 * Tests the shell's window and tray handlers against FakeApp and FakeWindow, which record each
 * call made on a window as a string and each exit code the app is asked for. A tray click shows
 * and focuses "main" only on a left-button release. The menu ids "show" and "quit" are matched
 * exactly. Only a close request of "main" is refused and turned into a hide. The hotkey toggles
 * "launcher" on press only. ShellAppHandle is checked when attached to an app that lacks the
 * window.
 */
#include "fake_shell_app.h"
#include "shell/shell_app_handle.h"
#include "shell/window_handlers.h"

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::testing::FakeApp;

using Calls = std::vector<std::string>;

TEST(TrayIconEvent, OnlyLeftButtonReleaseShowsMain)
{
    using Kind = platform::TrayIconEvent::Kind;
    struct Case {
        char const* name;
        platform::TrayIconEvent event;
        Calls calls;
    };
    // Only the first case expects calls; a left-button double click and the hover kinds are
    // ignored like the other buttons.
    Case const cases[] = {
        { "left up", { Kind::Click, platform::MouseButton::Left, platform::MouseButtonState::Up }, { "show", "focus" } },
        { "left down", { Kind::Click, platform::MouseButton::Left, platform::MouseButtonState::Down }, {} },
        { "right up", { Kind::Click, platform::MouseButton::Right, platform::MouseButtonState::Up }, {} },
        { "middle up", { Kind::Click, platform::MouseButton::Middle, platform::MouseButtonState::Up }, {} },
        { "double click", { Kind::DoubleClick, platform::MouseButton::Left, platform::MouseButtonState::Up }, {} },
        { "enter", { Kind::Enter }, {} },
        { "move", { Kind::Move }, {} },
        { "leave", { Kind::Leave }, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeApp app;
        // The second argument is the window's starting visibility, so main begins hidden here.
        auto& main = app.add("main", false);
        on_tray_icon_event(app, c.event);
        EXPECT_EQ(main.calls, c.calls);
    }
}

TEST(TrayMenuEvent, ShowQuitAndOtherIds)
{
    struct Case {
        char const* id;
        Calls main_calls;
        std::vector<int> exit_codes;
    };
    // Ids are compared exactly, so case and a trailing space matter; "quit" asks for exit code 0
    // and leaves main untouched.
    Case const cases[] = {
        { "show", { "show", "focus" }, {} },
        { "quit", {}, { 0 } },
        { "Quit", {}, {} },
        { "show ", {}, {} },
        { "", {}, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.id);
        FakeApp app;
        auto& main = app.add("main", false);
        on_tray_menu_event(app, { c.id });
        EXPECT_EQ(main.calls, c.main_calls);
        EXPECT_EQ(app.exit_codes, c.exit_codes);
    }
}

TEST(TrayMenuEvent, ShowWithoutMainWindowDoesNothing)
{
    FakeApp app;
    // With no window labelled "main", both routes to "show" must neither fail nor ask for an exit.
    on_tray_menu_event(app, { "show" });
    on_tray_icon_event(app, { platform::TrayIconEvent::Kind::Click, platform::MouseButton::Left, platform::MouseButtonState::Up });
    EXPECT_TRUE(app.exit_codes.empty());
}

TEST(MainWindowEvent, OnlyCloseOfMainIsRefusedAndHides)
{
    using Kind = platform::WindowEvent::Kind;
    struct Case {
        char const* label;
        Kind kind;
        bool refused;
        Calls calls;
    };
    // Refusal needs both the exact label "main" and the CloseRequested kind. The handler reports
    // it through event.close_refused rather than a return value.
    Case const cases[] = {
        { "main", Kind::CloseRequested, true, { "hide" } },
        { "launcher", Kind::CloseRequested, false, {} },
        { "Main", Kind::CloseRequested, false, {} },
        { "main", Kind::Destroyed, false, {} },
        { "main", Kind::Other, false, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        vantrel::testing::FakeWindow window(c.label, true);
        platform::WindowEvent event { c.kind };
        on_main_window_event(window, event);
        EXPECT_EQ(event.close_refused, c.refused);
        EXPECT_EQ(window.calls, c.calls);
    }
}

TEST(ToggleLauncher, VisibilityDecidesAndReleasesDoNothing)
{
    struct Case {
        char const* name;
        bool visible;
        bool failing;
        platform::HotKeyState state;
        Calls calls;
    };
    // A press on a hidden launcher makes three calls in the order show, center, focus; a press on
    // a visible one only hides it.
    Case const cases[] = {
        { "hidden, pressed", false, false, platform::HotKeyState::Pressed, { "show", "center", "focus" } },
        { "visible, pressed", true, false, platform::HotKeyState::Pressed, { "hide" } },
        { "hidden, released", false, false, platform::HotKeyState::Released, {} },
        { "visible, released", true, false, platform::HotKeyState::Released, {} },
        // An unanswered visibility question counts as hidden; a failed step does not stop the next.
        { "failing window", true, true, platform::HotKeyState::Pressed, { "show", "center", "focus" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeApp app;
        auto& launcher = app.add("launcher", c.visible);
        // A failing fake still records each call, which is how the failing case sees all three
        // steps made.
        launcher.failing = c.failing;
        auto& main = app.add("main", true);
        toggle_launcher(app, { "Alt+Space", c.state });
        EXPECT_EQ(launcher.calls, c.calls);
        // Main is visible and must stay untouched, because the hotkey concerns only the launcher.
        EXPECT_TRUE(main.calls.empty());
    }
}

TEST(ToggleLauncher, PressedTwiceShowsThenHides)
{
    FakeApp app;
    auto& launcher = app.add("launcher", false);
    // This relies on the fake updating its visible flag on show and hide, so the second press sees
    // the window shown.
    toggle_launcher(app, { "Alt+Space", platform::HotKeyState::Pressed });
    EXPECT_TRUE(launcher.visible);
    toggle_launcher(app, { "Alt+Space", platform::HotKeyState::Pressed });
    EXPECT_FALSE(launcher.visible);
}

TEST(ToggleLauncher, WithoutLauncherWindowNothingHappens)
{
    FakeApp app;
    auto& main = app.add("main", true);
    toggle_launcher(app, { "Alt+Space", platform::HotKeyState::Pressed });
    EXPECT_TRUE(main.calls.empty());
    ShellAppHandle handle;
    handle.attach(&app);
    // Hiding a label the attached app does not hold reports false instead of acting on another
    // window.
    EXPECT_FALSE(handle.hide_window("launcher"));
}
