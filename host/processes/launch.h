#pragma once

#include "commands/command_result.h"
#include "platform/process.h"
#include "processes/active_processes.h"
#include "processes/launch_args.h"

#include <functional>
#include <string>

namespace vantrel {

// The two ways launch_app starts a program: directly and through the elevation prompt. The
// system's own unless a test puts failures of its choosing in their place.
struct ApplicationStarter {
    std::function<Result<platform::ChildProcess, platform::StartError>(std::string const& program,
        std::string const& working_folder, platform::JobBreakaway breakaway)>
        start = platform::start_detached;
    std::function<int(std::string const& program, std::string const& working_folder)> start_elevated = platform::start_elevated;
};

// Starts the monitor of one successful launch: App key and the started executable's path.
using MonitorStarter = std::function<void(std::string const& app_key, std::string const& executable)>;

// Starts the application's chosen or main executable detached, records a direct start in the
// table, starts its monitor, and answers how it went; every failure is also notified and logged.
CommandResult launch_app(LaunchArgs const& args, ActiveProcesses& table, ApplicationStarter const& starter,
    MonitorStarter const& start_monitor);

}
