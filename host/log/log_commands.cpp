/*
 * Binds the three log commands as plain bodies. write_log answers null after writing;
 * open_log_folder builds the manifest afresh on each call for its identifier;
 * get_system_diagnostics reads the live sources anew on each call.
 */
#include "log/log_commands.h"

#include "log/app_log.h"
#include "log/open_log_folder.h"
#include "log/system_texts.h"
#include "manifest/manifest.h"

namespace vantrel {

void bind_log_commands(CommandBodies& bodies)
{
    bodies.bind("write_log", [](CommandContext const& c) -> Result<Json> {
        write_log(c.args.text("level"), c.args.text("location"), c.args.text("message"));
        return Json(nullptr);
    });
    bodies.bind("open_log_folder", [](CommandContext const&) -> Result<Json> {
        return to_json(open_log_folder(build_manifest().identity.identifier));
    });
    bodies.bind("get_system_diagnostics", [](CommandContext const&) -> Result<Json> {
        return to_json(get_system_diagnostics(live_system_sources()));
    });
}

}
