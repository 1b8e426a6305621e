/*
 * Sends an action's outcome as {"success": bool, "error": text or null} through resolve, even on
 * failure, so the page reads success from the body.
 */
#include "commands/command_result.h"

namespace vantrel {

Json to_json(CommandResult const& result)
{
    Json object = Json::object();
    object["success"] = result.success;
    object["error"] = result.error ? Json(*result.error) : Json(nullptr);
    return object;
}

void respond_command_result(CommandRequest const& request, CommandResult const& result)
{
    request.responder->resolve(to_json(result));
}

}
