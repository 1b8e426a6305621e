#include "processes/running_and_quitting.h"

#include "platform/process.h"
#include "processes/image_name.h"
#include "text/unicode.h"

#include <string_view>
#include <vector>

namespace vantrel {

namespace {

constexpr std::string_view child_processes_mark = "child processes";

// The tracked child's id while it still runs. An ended child's id may already name another
// process, so it is never handed to taskkill; the application then counts as untracked.
std::optional<platform::ProcessId> running_tracked_id(LaunchArgs const& args, ActiveProcesses& table)
{
    std::optional<platform::ProcessId> id;
    table.inspect(args.app_key, [&](platform::ChildProcess const& child) {
        if (child.is_running())
            id = child.id();
        return EntryVerdict::Keep;
    });
    return id;
}

// taskkill's arguments for the application: by process id when tracked, else by image name. A
// main executable that is a link runs under its target's name, which other programs may bear too:
// the processes the running test knows it by are asked by their ids.
std::optional<std::vector<std::string>> taskkill_target(LaunchArgs const& args, ActiveProcesses& table)
{
    if (auto id = running_tracked_id(args, table))
        return std::vector<std::string> { "/PID", std::to_string(*id), "/T" };
    auto image = main_executable_image(args.install_location, args.display_icon, args.app_name);
    if (!image)
        return std::nullopt;
    if (image->link_target) {
        std::vector<std::string> arguments;
        for (auto id : processes_of(*image)) {
            arguments.push_back("/PID");
            arguments.push_back(std::to_string(id));
        }
        if (!arguments.empty()) {
            arguments.push_back("/T");
            return arguments;
        }
    }
    // A link with nothing of it running is asked by name like anything else: taskkill says so.
    return std::vector<std::string> { "/IM", image->name, "/T" };
}

std::string refusal_message(platform::ToolRun const& run)
{
    auto joined = to_valid_utf8(run.output) + to_valid_utf8(run.errors);
    auto message = std::string(trim_white_space(joined));
    if (message.empty())
        message = "taskkill exited with code " + std::to_string(run.exit_code);
    if (message.find(child_processes_mark) != std::string::npos)
        message = "This application could not be closed because one or more of its child processes are still running. "
                  "Please use 'Force Quit' to close it.";
    return message;
}

}

bool is_app_running(LaunchArgs const& args, ActiveProcesses& table)
{
    bool running = false;
    table.inspect(args.app_key, [&](platform::ChildProcess const& child) {
        running = child.is_running();
        return running ? EntryVerdict::Keep : EntryVerdict::Remove;
    });
    if (running)
        return true;
    auto image = main_executable_image(args.install_location, args.display_icon, args.app_name);
    return image && is_process_running(*image);
}

CommandResult quit_app(LaunchArgs const& args, ActiveProcesses& table)
{
    auto target = taskkill_target(args, table);
    if (!target)
        return CommandResult::failure("Could not identify process to quit.");
    auto run = platform::run_taskkill(*target);
    if (!run)
        return CommandResult::failure("Failed to execute taskkill: " + run.error().message);
    if (run->exit_code != 0)
        return CommandResult::failure(refusal_message(*run));
    table.remove(args.app_key);
    return CommandResult::ok();
}

CommandResult force_quit_app(LaunchArgs const& args, ActiveProcesses& table)
{
    auto target = taskkill_target(args, table);
    if (!target)
        return CommandResult::failure("Could not identify process to force quit.");
    target->insert(target->begin(), "/F");
    auto started = platform::start_taskkill(*target);
    if (!started)
        return CommandResult::failure("Failed to execute taskkill: " + started.error().message);
    table.remove(args.app_key);
    return CommandResult::ok();
}

}
