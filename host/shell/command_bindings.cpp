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
    return bodies;
}

}
