/*
 * Binds greet, which answers a greeting for the "name" argument, and hide_launcher, which hides
 * the launcher only when an app handle exists and always answers null.
 */
#include "shell/shell_commands.h"

#include "commands/app_handle.h"
#include "manifest/manifest.h"

namespace vantrel {

std::string greet(std::string const& name)
{
    return "Hello, " + name + "! You've been greeted from the native host.";
}

void bind_shell_commands(CommandBodies& bodies)
{
    bodies.bind("greet", [](CommandContext const& c) -> Result<Json> { return Json(greet(c.args.text("name"))); });
    bodies.bind("hide_launcher", [](CommandContext const& c) -> Result<Json> {
        if (c.state.app)
            c.state.app->hide_window(launcher_window_label);
        return Json(nullptr);
    });
}

}
