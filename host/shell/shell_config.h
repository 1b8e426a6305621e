#pragma once

#include "manifest/manifest.h"
#include "shell/command_request.h"
#include "shell/host_state.h"
#include "shell/shell_app.h"
#include "shell/window_state.h"

#include <functional>
#include <string>

namespace vantrel {

// What start-up registers with the shell before the application is built, in registration order.
struct ShellConfig {
    // Links meant to open elsewhere (web, mail, telephone) go to the desktop's handler.
    bool link_opener = false;
    // Size, position, maximized, visible, decorations and full screen of every window.
    std::string window_state_file { window_state_file_name };
    std::function<void(ShellApp&, HotKeyEvent const&)> hot_key_handler;
    std::function<void(ShellWindow&, WindowEvent&)> window_event_hook;
    HostState* state = nullptr;
    // False when the name is no command; the shell then rejects the call as not found.
    std::function<bool(CommandRequest)> command_handler;
    std::function<Result<void>(ShellApp&)> setup;
};

// Builds the application from the configuration and runs its event loop; answers the loop's exit
// code, or the error when the application cannot be built.
using ShellRunner = std::function<Result<int>(ShellConfig, Manifest const&)>;

}
