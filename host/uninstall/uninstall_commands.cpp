/*
 * Binds two command bodies. uninstall_app is a task: its arguments become an UninstallRequest, and
 * the leftover folders found later are answered as a JSON array, or as the error. delete_leftovers
 * answers at once with the deletion outcome as JSON.
 */
#include "uninstall/uninstall_commands.h"

#include "log/app_log.h"
#include "uninstall/leftover_deletion.h"
#include "uninstall/uninstall_command.h"

namespace vantrel {

void bind_uninstall_commands(CommandBodies& bodies)
{
    bodies.bind_task("uninstall_app", [](CommandContext const& c, AnswerLater answer) {
        // publisher may be absent; the other two are read as text.
        UninstallRequest request { c.args.text("uninstallString"), c.args.text("appName"), c.args.optional_text("publisher") };
        uninstall_app(*c.state.runtime, std::move(request), host_uninstall_services(),
            [answer = std::move(answer)](Result<std::vector<std::string>> leftovers) {
                answer(leftovers ? Result<Json>(Json(*leftovers)) : Result<Json>(leftovers.error()));
            });
    });
    bodies.bind("delete_leftovers", [](CommandContext const& c) -> Result<Json> {
        return to_json(delete_leftovers(c.args.texts("paths"), write_log));
    });
}

}
