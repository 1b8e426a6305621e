#pragma once

#include <span>
#include <string_view>

namespace vantrel {

enum class ArgKind {
    Text,
    OptionalText,
    TextList,
};

struct ArgSpec {
    std::string_view key;
    ArgKind kind;
};

enum class Runs {
    Ui,
    Task,
};

// The shared states a command's body is handed, by their parameter names.
enum class Supplied : unsigned {
    None = 0,
    ActiveProcesses = 1,
    AnalyticsManager = 2,
};

struct CommandSpec {
    std::string_view name;
    std::span<ArgSpec const> args;
    Runs runs;
    unsigned supplied;
};

// The 16 commands in the order of the permission list.
std::span<CommandSpec const> command_table();

// Exact, case-sensitive lookup; nullptr for any other name.
CommandSpec const* find_command(std::string_view name);

}
