#include "shell/startup.h"

#include "platform/pipe_signal.h"
#include "platform/thread_with_stack.h"
#include "processes/active_processes.h"
#include "shell/async_runtime.h"
#include "shell/dispatcher.h"
#include "shell/fail_fast.h"
#include "shell/logging.h"
#include "shell/setup.h"
#include "shell/window_handlers.h"
#include "text/os_error.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace vantrel {

namespace {

constexpr std::size_t manifest_thread_stack = 8 * 1024 * 1024;

}

Result<void> write_start_line(std::FILE* out)
{
    errno = 0;
    bool written = std::fwrite(start_line.data(), 1, start_line.size(), out) == start_line.size();
    written = std::fflush(out) == 0 && written;
    if (written)
        return {};
    int error = errno;
    std::clearerr(out);
    // No standard output at all (a process started without one): nothing to tell.
    if (error == EBADF)
        return {};
    return Error { error, "failed printing to stdout: " + os_error_text(error) };
}

void run(ShellRunner const& runner)
{
    // A standard output whose reader is gone is a failed write to report, not the end of the process.
    platform::ignore_broken_pipe_signal();
    if (auto written = write_start_line(stdout); !written)
        fail_fast(written.error().message);

    install_logging(read_logging_settings(process_environment));

    AsyncRuntime runtime;
    HostState state { &runtime, nullptr, nullptr, nullptr };
    std::optional<Dispatcher> dispatcher;

    ShellConfig config;
    config.link_opener = true;
    config.window_state_file = std::string(window_state_file_name);
    config.hot_key_handler = toggle_launcher;
    config.window_event_hook = on_main_window_event;
    state.active_processes = std::make_shared<ActiveProcesses>();
    config.state = &state;
    config.command_handler = [&dispatcher](CommandRequest request) { return dispatcher->dispatch_command(std::move(request)); };

    std::optional<Manifest> manifest;
    auto built = platform::run_on_thread_with_stack("gen-manifest", manifest_thread_stack, [&] { manifest = build_manifest(); });
    if (!built)
        fail_fast(built.error().message);

    dispatcher.emplace(bind_all_commands(), state);
    config.setup = [&state, &manifest](ShellApp& app) { return setup(app, state, *manifest); };

    auto exit_code = runner(std::move(config), *manifest);
    if (!exit_code)
        fail_fast("error while running application: " + exit_code.error().message);
    std::fflush(stdout);
    std::fflush(stderr);
    // The runtime's workers may still hold tasks; nothing of theirs needs tidying at exit.
    std::_Exit(*exit_code);
}

}
