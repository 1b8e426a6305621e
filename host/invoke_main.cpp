// vantrel-invoke COMMAND [JSON-ARGS]: runs one command through the host's dispatcher and bodies,
// without windows, and prints the answer. For tests and benchmarks.
#include "platform/given_environment.h"
#include "platform/inherited_signals.h"
#include "platform/pipe_signal.h"
#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "processes/active_processes.h"
#include "commands/async_runtime.h"
#include "commands/dispatcher.h"
#include "commands/headless_app.h"
#include "shell/call_limits.h"
#include "shell/command_bindings.h"
#include "shell/host_setup.h"

#include <cstdio>
#include <future>
#include <iostream>

using namespace vantrel;

namespace {

class PromiseResponder final : public Responder {
public:
    struct Answer {
        bool resolved;
        CommandAnswer value;
    };

    void resolve(CommandAnswer answer) override { settle({ true, std::move(answer) }); }
    void reject(Json error) override { settle({ false, std::move(error) }); }
    std::future<Answer> future() { return m_promise.get_future(); }

private:
    void settle(Answer answer)
    {
        std::call_once(m_once, [&] { m_promise.set_value(std::move(answer)); });
    }

    std::once_flag m_once;
    std::promise<Answer> m_promise;
};

}

int main(int argc, char** argv)
{
    platform::take_closed_standard_streams();
    auto arguments = platform::program_arguments(argc, argv);
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::cerr << "usage: vantrel-invoke COMMAND [JSON-ARGS]\n";
        return 2;
    }
    std::string name = arguments[1];
    Json args = nullptr;
    if (arguments.size() == 3) {
        std::string_view text = arguments[2];
        auto reading = read_call_text(text, 0);
        if (reading.fault == CallFault::NotJson) {
            std::cerr << "vantrel-invoke: the arguments are not JSON\n";
            return 2;
        }
        if (reading.fault) {
            std::cerr << call_fault_text(*reading.fault, name) << "\n";
            return 1;
        }
        args = std::move(reading.value);
    }

    // As in the windowed host, so that the programs commands start see the same process.
    platform::keep_given_environment();
    platform::take_back_inherited_signals();
    platform::ignore_broken_pipe_signal();
    // The runtime ends first, so that no task of it outlives what it reaches.
    HeadlessApp app;
    AsyncRuntime runtime;
    HostState state { &runtime, &app, std::make_shared<ActiveProcesses>(), nullptr };
    auto manifest = build_manifest();
    run_windowless_setup(state, manifest.identity);
    Dispatcher dispatcher(bind_all_commands(), state);

    auto responder = std::make_shared<PromiseResponder>();
    auto answer = responder->future();
    if (!dispatcher.dispatch_command(CommandRequest { name, args, std::string(main_window_label), responder }))
        responder->reject(command_not_found_text(name));

    // Kept to the end of the process: the system takes back the memory of a large answer (the
    // catalogue's thousands of records) whole, faster than freeing it piece by piece right before.
    auto& result = *new PromiseResponder::Answer(answer.get());
    runtime.drain();
    if (result.resolved) {
        // Written out as it is made: a large answer is never held whole.
        std::move(result.value).write([](std::string_view piece) { std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
        std::cout << "\n";
        return 0;
    }
    Json error = std::move(result.value).value();
    std::cerr << (error.is_string() ? error.get<std::string>() : dump_compact(error)) << "\n";
    return 1;
}
