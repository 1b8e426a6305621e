#include "shell/startup.h"

#include "commands/async_runtime.h"
#include "commands/dispatcher.h"
#include "manifest/asset_table.h"
#include "platform/given_environment.h"
#include "platform/inherited_signals.h"
#include "platform/open_file_limit.h"
#include "platform/system_info.h"
#include "platform/pipe_signal.h"
#include "platform/shell.h"
#include "platform/standard_streams.h"
#include "platform/thread_with_stack.h"
#include "processes/active_processes.h"
#include "shell/bridge.h"
#include "shell/call_limits.h"
#include "shell/command_bindings.h"
#include "shell/setup.h"
#include "shell/shell_app_handle.h"
#include "shell/window_handlers.h"
#include "shell/window_state.h"
#include "support/fail_fast.h"
#include "support/logging.h"

#include <cstdlib>
#include <optional>

namespace vantrel {

namespace {

constexpr std::size_t manifest_thread_stack = 8 * 1024 * 1024;

}

Result<void> write_start_line(std::FILE* out)
{
    auto written = platform::write_and_flush(out, start_line);
    if (!written)
        return Error { written.error().code, "failed printing to stdout: " + written.error().message };
    return {};
}

void run()
{
    // Before the web view's settings go into the environment: they are the host's, and the
    // programs it starts get what the host was given.
    platform::keep_given_environment();
    // Many running programs and open folders must not leave the host short of descriptors; the
    // programs it starts still get the limit it was given.
    platform::raise_open_file_limit();
    // A parent's ignored SIGCHLD or blocked signals would cost the host its children's verdicts
    // and its own end on SIGTERM.
    platform::take_back_inherited_signals();
    platform::take_closed_standard_streams();
    // A standard output whose reader is gone is a failed write to report, not the end of the process.
    platform::ignore_broken_pipe_signal();
    // A session's end or Ctrl+C where no tray offers Quit: the window state is still written.
    platform::take_end_requests();
    if (auto written = write_start_line(stdout); !written)
        fail_fast(written.error().message);

    install_logging(read_logging_settings(platform::environment_variable));

    AsyncRuntime runtime;
    ShellAppHandle app_handle;
    HostState state { &runtime, &app_handle, std::make_shared<ActiveProcesses>(), nullptr };
    std::optional<Dispatcher> dispatcher;

    std::optional<Manifest> manifest;
    auto built = platform::run_on_thread_with_stack("gen-manifest", manifest_thread_stack, [&] { manifest = build_manifest(); });
    if (!built)
        fail_fast(built.error().message);

    dispatcher.emplace(bind_all_commands(), state);
    WindowStateKeeper window_states(window_state_path(manifest->identity.identifier));

    platform::ShellConfig config;
    config.windows = manifest_window_specs(*manifest);
    config.window_icon = manifest->default_window_icon;
    config.link_opener = true;
    config.assets = [](std::string_view path) -> std::optional<platform::PageAsset> {
        auto asset = find_asset(path);
        if (!asset)
            return std::nullopt;
        return platform::PageAsset { std::move(asset->bytes), asset->content_type };
    };
    config.bridge_script = bridge_script();
    config.message_handler = [&dispatcher](platform::PageMessage message) { handle_page_message(*dispatcher, std::move(message)); };
    config.message_limit = max_call_bytes;
    config.window_created = [&window_states](platform::ShellWindow& window) { window_states.window_created(window); };
    config.window_event_hook = on_main_window_event;
    config.hot_key_handler = toggle_launcher;
    config.setup = [&state, &manifest](platform::ShellApp& app) { return setup(app, state, *manifest); };
    config.before_exit = [&window_states](platform::ShellApp& app) { window_states.save(app); };
    config.running = [&app_handle](platform::ShellApp* app) { app_handle.attach(app); };

    auto exit_code = platform::run_shell(std::move(config));
    if (!exit_code)
        fail_fast("error while running application: " + exit_code.error().message);
    std::fflush(stdout);
    std::fflush(stderr);
    // The runtime's workers may still hold tasks; nothing of theirs needs tidying at exit.
    std::_Exit(*exit_code);
}

}
