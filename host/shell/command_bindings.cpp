#include "catalogue/folder_size.h"
#include "catalogue/registry_scan.h"
#include "log/app_log.h"
#include "platform/registry.h"
#include "log/log_commands.h"
#include "processes/analytics_commands.h"
#include "shell/app_handle.h"
#include "shell/dispatcher.h"
#include "shell/greet.h"

namespace vantrel {

CommandBodies bind_all_commands()
{
    CommandBodies bodies;
    bodies.bind("greet", [](CommandContext const& c) -> Result<Json> { return Json(greet(c.args.text("name"))); });
    bodies.bind("hide_launcher", [](CommandContext const& c) -> Result<Json> {
        if (c.state.app)
            c.state.app->hide_window("launcher");
        return Json(nullptr);
    });
    bodies.bind("get_installed_apps", [](CommandContext const&) -> Result<Json> {
        return installed_apps_json(get_installed_apps(platform::system_registry(), write_log));
    });
    // A task row: the dispatcher already runs it on the blocking pool, so the walk runs here.
    bodies.bind("calculate_app_size", [](CommandContext const& c) -> Result<Json> {
        try {
            auto size = calculate_app_size(c.args.text("installLocation"));
            return size ? Json(*size) : Json(nullptr);
        } catch (std::exception const&) {
            return Json(nullptr);
        }
    });
    bind_log_commands(bodies);
    bind_analytics_commands(bodies);
    return bodies;
}

}
