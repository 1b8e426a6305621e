#pragma once

#include "support/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// What one call may carry. The interface sends a few short texts or one list of folder paths: a few
// kilobytes at most, and two levels of arguments (the argument object and the list in it).
inline constexpr std::size_t max_call_bytes = 1024 * 1024;
inline constexpr std::size_t max_argument_depth = 32;

enum class CallFault {
    TooLarge,
    TooDeep,
    NotJson,
};

struct CallReading {
    // The value read; after a fault, what was read before it (of a text too large, of its first part
    // only), where the command's name may still be found.
    Json value;
    std::optional<CallFault> fault;
};

// Reads a call's JSON text under the limits above: the page's whole message, whose arguments sit one
// level down (`levels_above_arguments` 1), or the invoker's arguments (0). A text too large is not
// read beyond its first few kilobytes.
CallReading read_call_text(std::string_view text, std::size_t levels_above_arguments);

// The rejection text of a call refused for the fault, naming the command when it is known.
std::string call_fault_text(CallFault fault, std::optional<std::string_view> command);

}
