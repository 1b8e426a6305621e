/*
 * Binds the five process commands to bodies that read the call's arguments into LaunchArgs and run
 * them against the shared table of active processes. Only launch_app uses the settings: its
 * starter starts the program, and a monitor built from the host state and timings follows each
 * launch.
 */
#include "processes/process_commands.h"

#include "processes/open_app_folder.h"
#include "processes/running_and_quitting.h"

namespace vantrel {

namespace {

// Only launch_app passes true; every other command leaves exePath empty whatever the page sent.
LaunchArgs launch_args(CommandArgs const& args, bool with_exe_path)
{
    return { args.text("appKey"), args.text("installLocation"), args.optional_text("displayIcon"), args.text("appName"),
        with_exe_path ? args.optional_text("exePath") : std::nullopt };
}

}

void bind_process_commands(CommandBodies& bodies, ProcessCommandSettings settings)
{
    bodies.bind("launch_app", [settings](CommandContext const& c) -> Result<Json> {
        // start_process_monitor copies this context into the monitor it creates, so the local may
        // end with the command body.
        MonitorContext monitor { c.state.runtime, c.state.app, c.state.analytics_manager, settings.timings };
        auto start_monitor = [&monitor](std::string const& app_key, std::string const& executable) {
            start_process_monitor(monitor, app_key, executable);
        };
        return to_json(launch_app(launch_args(c.args, true), *c.state.active_processes, settings.starter, start_monitor));
    });
    bodies.bind("is_app_running", [](CommandContext const& c) -> Result<Json> {
        return Json(is_app_running(launch_args(c.args, false), *c.state.active_processes));
    });
    bodies.bind("quit_app", [](CommandContext const& c) -> Result<Json> {
        return to_json(quit_app(launch_args(c.args, false), *c.state.active_processes));
    });
    bodies.bind("force_quit_app", [](CommandContext const& c) -> Result<Json> {
        return to_json(force_quit_app(launch_args(c.args, false), *c.state.active_processes));
    });
    bodies.bind("open_app_folder", [](CommandContext const& c) -> Result<Json> {
        // Needs only installLocation, so it skips launch_args and its other required texts.
        return to_json(open_app_folder(c.args.text("installLocation")));
    });
}

}
