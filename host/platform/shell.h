#pragma once

#include "support/result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The window shell: windows with one web view each, the tray icon, the global hot key and the event
// loop. Each system's backend implements it; the portable shell drives it.
namespace vantrel::platform {

// Size and position in logical pixels, and the four flags the window-state file keeps.
struct WindowState {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    // Zero size and position, not maximized, visible, decorated, not full screen: nothing to apply.
    bool is_default() const { return *this == WindowState {}; }
    bool operator==(WindowState const&) const = default;
};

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
    virtual void apply_state(WindowState const& state) = 0;
    virtual WindowState current_state() const = 0;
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
    // Relative to the asset table's root: "index.html?view=launcher".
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
class ShellApp {
public:
    virtual ~ShellApp() = default;
    // nullptr when no window has this label (a normal outcome).
    virtual ShellWindow* window(std::string_view label) = 0;
    // The open windows in creation order.
    virtual std::vector<ShellWindow*> windows() = 0;
    virtual Result<void> create_window(WindowSpec const& spec) = 0;
    virtual Result<void> create_tray_icon(TrayIconSpec spec) = 0;
    // "Alt+Space" and the like; an error when the text does not parse or the desktop refuses it.
    virtual Result<void> register_hot_key(std::string_view shortcut) = 0;
    // Ends the event loop; the process exits with this code.
    virtual void exit(int code) = 0;
    // Sends an event with a JSON payload to every page; callable from any thread.
    virtual void emit(std::string_view event, std::string payload_json) = 0;
};

// Where a calling page was loaded from, as the web view saw it commit.
enum class PageSource {
    AssetTable,
    Other,
};

// The answer channel of one page message. Callable from any thread, once; the backend delivers the
// envelope on the UI thread.
class PageReply {
public:
    virtual ~PageReply() = default;
    // The bridge script's envelope as JSON text.
    virtual void deliver(std::string envelope_json) = 0;
};

struct PageMessage {
    std::string window_label;
    PageSource source;
    // The text the page's bridge script posted; only its first part when it is longer than the
    // configuration's message limit.
    std::string text;
    std::shared_ptr<PageReply> reply;
};

struct PageAsset {
    std::vector<unsigned char> bytes;
    std::string_view content_type;
};

// What start-up hands the shell before the application is built.
struct ShellConfig {
    // Opened first, in this order, before setup runs.
    std::vector<WindowSpec> windows;
    // 32 x 32 straight-alpha RGBA; the default icon of every window.
    std::span<std::uint8_t const> window_icon;
    // Links meant to open elsewhere (web, mail, telephone) go to the desktop's handler.
    bool link_opener = false;
    // The page's files by request path ("/index.html"); nothing for an unknown path.
    std::function<std::optional<PageAsset>(std::string_view path)> assets;
    // Injected into our pages at document start, top frame only; posts to the message handler.
    std::string bridge_script;
    std::function<void(PageMessage)> message_handler;
    // A message longer than this many bytes may reach the handler cut short, though still longer than
    // the limit: so much of a huge one is all that is needed to refuse it.
    std::size_t message_limit = 0;
    // Runs as each window is created, after its page load has started.
    std::function<void(ShellWindow&)> window_created;
    std::function<void(ShellWindow&, WindowEvent&)> window_event_hook;
    std::function<void(ShellApp&, HotKeyEvent const&)> hot_key_handler;
    // Runs once on the UI thread after the windows exist; an error ends the host.
    std::function<Result<void>(ShellApp&)> setup;
    // Runs when the loop is asked to end, while every window still exists.
    std::function<void(ShellApp&)> before_exit;
    // Set while the loop runs; nullptr before and after.
    std::function<void(ShellApp*)> running;
};

// From here on, a request from outside to end the host (on Linux SIGTERM, SIGHUP and SIGINT: a
// session's end, a closed terminal, Ctrl+C) ends the event loop as the tray's Quit does, with exit
// code 0; one that comes before the loop runs ends it as soon as it runs. A request the host was
// started with ignored stays ignored. Call once at start, after the standard streams are taken.
void take_end_requests();

// Builds the application and runs its event loop on this thread. Answers the loop's exit code, or
// the error when the application cannot be built.
Result<int> run_shell(ShellConfig config);

}
