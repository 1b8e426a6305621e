/*
 * Gathers every command body into one table, each module binding its own commands, and logs each
 * body's failure as an ERROR line under the command's name.
 */
#include "shell/command_bindings.h"

#include "catalogue/catalogue_commands.h"
#include "log/app_log.h"
#include "log/log_commands.h"
#include "processes/process_commands.h"
#include "shell/shell_commands.h"
#include "uninstall/uninstall_commands.h"
#include "usage/usage_commands.h"

namespace vantrel {

CommandBodies bind_all_commands()
{
    CommandBodies bodies;
    bind_shell_commands(bodies);
    bind_catalogue_commands(bodies);
    bind_log_commands(bodies);
    bind_usage_commands(bodies);
    bind_process_commands(bodies);
    bind_uninstall_commands(bodies);
    bodies.report_failures_to([](std::string_view command, std::string const& message) { write_log("ERROR", command, message); });
    return bodies;
}

}
