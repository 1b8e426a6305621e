#pragma once

#include "processes/active_processes.h"
#include "commands/async_runtime.h"
#include "commands/dispatcher.h"
#include "commands/headless_app.h"
#include "shell/command_bindings.h"

#include <future>
#include <memory>
#include <optional>

namespace vantrel::test_files {

struct Answer {
    bool resolved = false;
    Json value;
};

class RecordingResponder final : public Responder {
public:
    void resolve(CommandAnswer answer) override { m_promise.set_value({ true, std::move(answer).value() }); }
    void reject(Json error) override { m_promise.set_value({ false, std::move(error) }); }
    std::future<Answer> future() { return m_promise.get_future(); }

private:
    std::promise<Answer> m_promise;
};

// A windowless host around the real dispatcher, for calling commands as a page would.
struct DispatchHost {
    // The runtime ends first, so that no task of it outlives the application it reaches.
    HeadlessApp app;
    AsyncRuntime runtime;
    HostState state { &runtime, &app, nullptr, nullptr };
    Dispatcher dispatcher;

    explicit DispatchHost(CommandBodies bodies = bind_all_commands())
        : dispatcher(std::move(bodies), state)
    {
    }

    // nullopt when the dispatcher did not handle the name.
    std::optional<Answer> call(std::string name, Json args)
    {
        auto responder = std::make_shared<RecordingResponder>();
        auto future = responder->future();
        if (!dispatcher.dispatch_command({ std::move(name), std::move(args), "main", responder }))
            return std::nullopt;
        return future.get();
    }
};

}
