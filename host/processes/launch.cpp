/*
 * Starts an application's executable detached from the host, then records it in the table and
 * starts its monitor. It picks the executable and first tries a start that breaks away from the
 * host's job. On an elevation demand it goes through the elevation prompt instead; on access
 * denied it retries without breakaway. Each failure path notifies the user, writes an error log
 * line and returns a failure result through fail.
 */
#include "processes/launch.h"

#include "catalogue/executable_discovery.h"
#include "log/app_log.h"
#include "log/notify.h"
#include "platform/file_system.h"
#include "platform/path_text.h"

namespace vantrel {

namespace {

constexpr char const* notification_title = "Launch Failed";
constexpr char const* log_location = "launch_app";

// The notification body, log line and returned message can differ; each caller chooses all three.
CommandResult fail(std::string const& notification_body, std::string const& log_message, std::string message)
{
    notify_user(notification_title, notification_body);
    write_log("ERROR", log_location, log_message);
    return CommandResult::failure(std::move(message));
}

CommandResult start_failed(LaunchArgs const& args, Error const& error)
{
    auto message = "Failed to execute application: " + error.message;
    return fail(message, "Launch failed for " + args.app_name + ": " + message, message);
}

std::optional<std::string> chosen_executable(LaunchArgs const& args)
{
    // A given exePath is used only when it names an existing file. A folder, a missing path or no
    // exePath at all falls back to discovery from the install location and display icon.
    if (args.exe_path && platform::path_kind(*args.exe_path) == platform::PathKind::File)
        return args.exe_path;
    return find_main_executable(args.install_location, args.display_icon, args.app_name);
}

}

CommandResult launch_app(LaunchArgs const& args, ActiveProcesses& table, ApplicationStarter const& starter,
    MonitorStarter const& start_monitor)
{
    auto executable = chosen_executable(args);
    if (!executable) {
        std::string message = "Could not find application executable. Please try opening the folder directly.";
        return fail(args.app_name + ": " + message, "Launcher executable search failed for " + args.app_name + ": " + message, message);
    }
    auto folder = folder_of(*executable);

    // The first try asks to break away from the host's job.
    auto started = starter.start(*executable, folder, platform::JobBreakaway::Yes);
    if (!started) {
        auto const& first = started.error();
        if (first.failure == platform::StartFailure::ElevationRequired) {
            int result = starter.start_elevated(*executable, folder);
            // ShellExecute reports success with a value above 32; 32 or less is its error code,
            // shown in the message.
            if (result <= 32) {
                auto message = "Failed to elevate and launch application (ShellExecute error: " + std::to_string(result) + ")";
                return fail(message, "Launch failed for " + args.app_name + ": " + message, message);
            }
            // An elevated start gives no process to track; only its monitor follows it.
            start_monitor(args.app_key, *executable);
            return CommandResult::ok();
        }
        // Only access denied is retried; any other failure is reported as it came.
        if (first.failure != platform::StartFailure::AccessDenied)
            return start_failed(args, first.error);
        // A job that forbids breakaway refuses the first start; the second asks for none.
        auto second = starter.start(*executable, folder, platform::JobBreakaway::No);
        // When the retry also fails, the first error is the one reported.
        if (!second)
            return start_failed(args, first.error);
        started = std::move(second);
    }

    // A poisoned table hands the child back; it is let go of once the monitor runs.
    auto untracked = table.insert(args.app_key, std::move(*started));
    // The monitor is started whether or not the table took the child.
    start_monitor(args.app_key, *executable);
    return CommandResult::ok();
}

}
