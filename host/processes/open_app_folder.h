#pragma once

#include "commands/command_result.h"

#include <string>

namespace vantrel {

// Opens the install folder in the desktop's file manager and does not wait for it; failures are
// also notified and logged.
CommandResult open_app_folder(std::string const& install_location);

// The folder text as opened: trimmed, trailing separators removed except from a drive root or a
// text of one or two bytes.
std::string folder_to_open(std::string const& install_location);

}
