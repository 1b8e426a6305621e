#pragma once

#include "shell/app_handle.h"
#include "support/result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One window of the shell. Every operation may fail; handlers ignore a failure and go on.
class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    virtual std::string_view label() const = 0;
    virtual Result<void> show() = 0;
    virtual Result<void> hide() = 0;
    virtual Result<void> center() = 0;
    virtual Result<void> focus() = 0;
    virtual Result<bool> is_visible() const = 0;
};

enum class MouseButton { Left, Right, Middle };
enum class MouseButtonState { Down, Up };

struct TrayIconEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    Kind kind;
    MouseButton button = MouseButton::Left;
    MouseButtonState button_state = MouseButtonState::Up;
};

struct TrayMenuEvent {
    std::string id;
};

enum class HotKeyState { Pressed, Released };

struct HotKeyEvent {
    std::string shortcut;
    HotKeyState state;
};

// A close request can be refused; other kinds pass through.
struct WindowEvent {
    enum class Kind { CloseRequested, Destroyed, Other };
    Kind kind;
    bool close_refused = false;

    void refuse_close() { close_refused = true; }
};

class ShellApp;

using TrayIconHandler = std::function<void(ShellApp&, TrayIconEvent const&)>;
using TrayMenuHandler = std::function<void(ShellApp&, TrayMenuEvent const&)>;

struct TrayMenuItem {
    std::string id;
    std::string text;
    bool enabled = true;
};

struct TrayIconSpec {
    // 32 x 32 straight-alpha RGBA.
    std::span<std::uint8_t const> rgba;
    int width = 0;
    int height = 0;
    std::vector<TrayMenuItem> menu;
    TrayMenuHandler on_menu_event;
    TrayIconHandler on_icon_event;
};

struct WindowSpec {
    std::string label;
    std::string page;
    std::string title;
    int width = 0;
    int height = 0;
    bool resizable = true;
    bool visible = true;
    bool transparent = false;
    bool decorated = true;
    bool always_on_top = false;
    bool skip_taskbar = false;
};

// The running application as setup and the handlers see it.
class ShellApp : public AppHandle {
public:
    // nullptr when no window has this label (a normal outcome).
    virtual ShellWindow* window(std::string_view label) = 0;
    virtual Result<void> create_window(WindowSpec const& spec) = 0;
    virtual Result<void> create_tray_icon(TrayIconSpec spec) = 0;
    // "Alt+Space" and the like; an error when the text does not parse or the desktop refuses it.
    virtual Result<void> register_hot_key(std::string_view shortcut) = 0;
    // Ends the event loop; the process exits with this code.
    virtual void exit(int code) = 0;

    bool hide_window(std::string_view label) override
    {
        auto* found = window(label);
        if (!found)
            return false;
        (void)found->hide();
        return true;
    }
};

}
