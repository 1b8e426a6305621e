#include "catalogue/catalogue_commands.h"

#include "catalogue/folder_size.h"
#include "catalogue/registry_scan.h"
#include "log/app_log.h"
#include "platform/registry.h"

#include <memory>

namespace vantrel {

void bind_catalogue_commands(CommandBodies& bodies)
{
    // The records are held, not their text: it is written as the answer is sent.
    bodies.bind("get_installed_apps", [](CommandContext const&) -> Result<CommandAnswer> {
        auto apps = std::make_shared<std::vector<InstalledApp> const>(get_installed_apps(platform::system_registry(), write_log));
        return CommandAnswer(WrittenJson { [apps](JsonPieces const& put) { write_installed_apps_json(*apps, put); } });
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
}

}
