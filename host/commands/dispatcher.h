#pragma once

#include "commands/command_args.h"
#include "commands/command_request.h"
#include "commands/host_state.h"

#include <functional>
#include <map>
#include <string>

namespace vantrel {

struct CommandContext {
    CommandArgs const& args;
    HostState& state;
};

// A body answers a JSON value, or fails with the text that rejects the call.
using CommandBody = std::function<Result<Json>(CommandContext const&)>;

class CommandBodies {
public:
    void bind(std::string_view name, CommandBody body);
    CommandBody const* find(std::string_view name) const;

private:
    std::map<std::string, CommandBody, std::less<>> m_bodies;
};

class Dispatcher {
public:
    Dispatcher(CommandBodies bodies, HostState& state);

    // True when the request was answered or handed to a task; false (untouched) for a name that is
    // not a command.
    bool dispatch_command(CommandRequest request);

private:
    void run_body(CommandRequest const& request, CommandSpec const& spec, CommandBody const& body);

    CommandBodies m_bodies;
    HostState& m_state;
};

// The rejection text for a name that is no command.
std::string command_not_found_text(std::string_view name);

}
