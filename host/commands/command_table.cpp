/*
 * Describes each host command once, at compile time: its name, the argument keys and kinds it
 * takes, whether it runs on the caller or as a task, and which shared states it needs, as a bit
 * mask. Argument lists are arrays that several commands share through spans, and the table is a
 * fixed array whose lookups hand out pointers into it, valid for the whole program. Nothing here
 * is built or freed at run time.
 */
#include "commands/command_table.h"

#include <array>

namespace vantrel {

namespace {

using enum ArgKind;

constexpr std::array<ArgSpec, 1> install_location_args { { { "installLocation", Text } } };
// The keys of each list are in the order declared here; app_process_args below serves
// is_app_running, quit_app and force_quit_app alike.
constexpr std::array<ArgSpec, 3> uninstall_args { { { "uninstallString", Text }, { "appName", Text }, { "publisher", OptionalText } } };
constexpr std::array<ArgSpec, 1> greet_args { { { "name", Text } } };
constexpr std::array<ArgSpec, 5> launch_args { { { "appKey", Text }, { "installLocation", Text }, { "displayIcon", OptionalText }, { "appName", Text }, { "exePath", OptionalText } } };
constexpr std::array<ArgSpec, 4> app_process_args { { { "appKey", Text }, { "installLocation", Text }, { "displayIcon", OptionalText }, { "appName", Text } } };
constexpr std::array<ArgSpec, 3> write_log_args { { { "level", Text }, { "location", Text }, { "message", Text } } };
constexpr std::array<ArgSpec, 1> app_key_args { { { "appKey", Text } } };
constexpr std::array<ArgSpec, 2> size_args { { { "appKey", Text }, { "installLocation", Text } } };
constexpr std::array<ArgSpec, 1> paths_args { { { "paths", TextList } } };

// Bits for CommandSpec::supplied: launch_app ORs both, 1 | 2 = 3, while 0 asks for no shared
// state.
constexpr unsigned processes = static_cast<unsigned>(Supplied::ActiveProcesses);
constexpr unsigned analytics = static_cast<unsigned>(Supplied::AnalyticsManager);

// The array size must equal the number of entries; an entry with {} gets an empty argument span.
constexpr std::array<CommandSpec, 16> table { {
    { "get_installed_apps", {}, Runs::Ui, 0 },
    { "open_app_folder", install_location_args, Runs::Ui, 0 },
    { "uninstall_app", uninstall_args, Runs::Task, 0 },
    { "greet", greet_args, Runs::Ui, 0 },
    { "launch_app", launch_args, Runs::Ui, processes | analytics },
    { "is_app_running", app_process_args, Runs::Ui, processes },
    { "write_log", write_log_args, Runs::Ui, 0 },
    { "open_log_folder", {}, Runs::Ui, 0 },
    { "get_system_diagnostics", {}, Runs::Ui, 0 },
    { "get_app_analytics", app_key_args, Runs::Ui, analytics },
    { "get_all_app_analytics", {}, Runs::Ui, analytics },
    { "hide_launcher", {}, Runs::Ui, 0 },
    { "quit_app", app_process_args, Runs::Ui, processes },
    { "force_quit_app", app_process_args, Runs::Ui, processes },
    { "calculate_app_size", size_args, Runs::Task, 0 },
    { "delete_leftovers", paths_args, Runs::Ui, 0 },
} };

}

std::span<CommandSpec const> command_table()
{
    return table;
}

CommandSpec const* find_command(std::string_view name)
{
    // A linear scan over the sixteen entries; the names are distinct, and the returned pointer
    // stays valid since the table is static.
    for (auto const& spec : table) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

}
