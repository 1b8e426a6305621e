#pragma once

#include "commands/command_result.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using LogWriter = std::function<void(std::string_view level, std::string_view location, std::string_view message)>;

// Deletes the confirmed leftover paths, in order, each only when it lies below a leftover root;
// every other path is refused with a message and a WARNING line. Success when nothing went wrong
// or at least one path was deleted; the messages of refused and failed paths joined with "; ".
CommandResult delete_leftovers(std::vector<std::string> const& paths, LogWriter const& log);

}
