/*
 * Reads a call's JSON under the byte and depth limits, maps reader faults to call faults, and
 * words each rejection.
 */
#include "shell/call_limits.h"

#include "support/json_reader.h"

namespace vantrel {

namespace {

// Enough of a text too large to find the command's name, which the bridge script writes first.
constexpr std::size_t name_window = 4096;

// Every reader fault except TooDeep counts as NotJson.
std::optional<CallFault> call_fault(std::optional<JsonFault> fault)
{
    if (!fault)
        return std::nullopt;
    return *fault == JsonFault::TooDeep ? CallFault::TooDeep : CallFault::NotJson;
}

std::string fault_reason(CallFault fault)
{
    switch (fault) {
    case CallFault::TooLarge:
        // With the limit shown, this reads "its message is longer than the 1048576 bytes
        // accepted".
        return "its message is longer than the " + std::to_string(max_call_bytes) + " bytes accepted";
    case CallFault::TooDeep:
        return "its arguments are nested more than " + std::to_string(max_argument_depth) + " levels deep";
    case CallFault::NotJson:
        break;
    }
    return "its message is not JSON";
}

}

CallReading read_call_text(std::string_view text, std::size_t levels_above_arguments)
{
    // For a page message this is 32 + 1 = 33 levels.
    auto depth = max_argument_depth + levels_above_arguments;
    if (text.size() > max_call_bytes)
        return { read_json(text.substr(0, name_window), depth).value, CallFault::TooLarge };
    auto reading = read_json(text, depth);
    return { std::move(reading.value), call_fault(reading.fault) };
}

std::string call_fault_text(CallFault fault, std::optional<std::string_view> command)
{
    if (!command)
        return "the call is refused: " + fault_reason(fault);
    return "the call of command `" + std::string(*command) + "` is refused: " + fault_reason(fault);
}

}
