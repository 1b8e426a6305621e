#pragma once

#include "commands/command_request.h"

#include <optional>
#include <string>

namespace vantrel {

// The outcome of an action command; success and error are independent.
struct CommandResult {
    bool success = false;
    std::optional<std::string> error;

    static CommandResult ok() { return { true, std::nullopt }; }
    static CommandResult failure(std::string message) { return { false, std::move(message) }; }
};

Json to_json(CommandResult const& result);

void respond_command_result(CommandRequest const& request, CommandResult const& result);

}
