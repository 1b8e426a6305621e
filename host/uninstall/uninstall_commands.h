#pragma once

#include "commands/dispatcher.h"

namespace vantrel {

// uninstall_app (a task) and delete_leftovers.
void bind_uninstall_commands(CommandBodies& bodies);

}
