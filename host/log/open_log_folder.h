#pragma once

#include "commands/command_result.h"

#include <string_view>

namespace vantrel {

// The command open_log_folder: the log folder the known folders give now (local application data,
// the identifier, "logs"), created when missing and opened in the file manager. Failures are logged.
CommandResult open_log_folder(std::string_view identifier);

}
