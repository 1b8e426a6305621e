#pragma once

#include "commands/command_args.h"
#include "commands/command_request.h"
#include "commands/host_state.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace vantrel {

struct CommandContext {
    CommandArgs const& args;
    HostState& state;
};

// A body answers a JSON value (or JSON text it wrote), or fails with the text that rejects the call.
using CommandBody = std::function<Result<CommandAnswer>(CommandContext const&)>;

// A task body that waits without holding a thread: called on a worker, it hands its waits to the
// runtime and answers once through `answer`, from whichever thread finishes. It copies what it
// needs from the context before it returns.
using AnswerLater = std::function<void(Result<Json>)>;
using TaskBody = std::function<void(CommandContext const&, AnswerLater answer)>;

// Where a body that throws is reported, with the command's name and the message its call is
// rejected with.
using FailureLog = std::function<void(std::string_view command, std::string const& message)>;

// Each name has one body, of either kind: the one bound last.
class CommandBodies {
public:
    void bind(std::string_view name, CommandBody body);
    void bind_task(std::string_view name, TaskBody body);
    CommandBody const* find(std::string_view name) const;
    TaskBody const* find_task(std::string_view name) const;

    void report_failures_to(FailureLog log) { m_failure_log = std::move(log); }
    FailureLog const& failure_log() const { return m_failure_log; }

private:
    std::map<std::string, std::variant<CommandBody, TaskBody>, std::less<>> m_bodies;
    FailureLog m_failure_log;
};

class Dispatcher {
public:
    Dispatcher(CommandBodies bodies, HostState& state);

    // True when the request was answered or handed to a task; false (untouched) for a name that is
    // not a command.
    bool dispatch_command(CommandRequest request);

private:
    std::optional<CommandArgs> admit(CommandRequest const& request, CommandSpec const& spec) const;
    void run_body(CommandRequest const& request, CommandSpec const& spec, CommandBody const& body);
    void run_task(CommandRequest const& request, CommandSpec const& spec, TaskBody const& body);

    CommandBodies m_bodies;
    HostState& m_state;
};

// The rejection text for a name that is no command.
std::string command_not_found_text(std::string_view name);

// The rejection text for a body that threw.
std::string command_failed_text(std::string_view name, std::string_view what);

}
