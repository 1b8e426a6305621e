#pragma once

#include "commands/command_result.h"
#include "processes/active_processes.h"
#include "processes/launch_args.h"

namespace vantrel {

// A tracked child that still runs answers true; otherwise any process under the main
// executable's image name does.
bool is_app_running(LaunchArgs const& args, ActiveProcesses& table);

// Asks taskkill to end the application's process tree and waits for its verdict.
CommandResult quit_app(LaunchArgs const& args, ActiveProcesses& table);

// Starts taskkill /F on the application's process tree and does not wait.
CommandResult force_quit_app(LaunchArgs const& args, ActiveProcesses& table);

}
