#pragma once

#include "commands/dispatcher.h"

namespace vantrel {

// write_log, open_log_folder and get_system_diagnostics.
void bind_log_commands(CommandBodies& bodies);

}
