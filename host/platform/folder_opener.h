#pragma once

#include "support/result.h"

#include <string>

namespace vantrel::platform {

// Opens the folder in the desktop's file manager, the path its one argument: explorer from the
// Windows folder on Windows, xdg-open from the program search path here; "program not found" when
// there is none. Returns once the opener has started; nobody waits for it. The folder is UTF-8 text.
Result<void> open_folder_in_file_manager(std::string const& folder);

}
