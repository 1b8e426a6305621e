#pragma once

#include "commands/dispatcher.h"
#include "processes/launch.h"
#include "processes/process_monitor.h"

namespace vantrel {

// How the process commands start programs and how often monitors look; tests choose their own.
struct ProcessCommandSettings {
    ApplicationStarter starter;
    MonitorTimings timings;
};

// launch_app, is_app_running, quit_app, force_quit_app and open_app_folder.
void bind_process_commands(CommandBodies& bodies, ProcessCommandSettings settings = {});

}
