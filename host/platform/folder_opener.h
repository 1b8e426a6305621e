#pragma once

#include "support/result.h"

#include <filesystem>

namespace vantrel::platform {

// Opens the folder in the desktop's file manager (xdg-open, found on the program search path, the
// path its one argument; "program not found" when there is none). Returns once the opener has
// started; nobody waits for it, and it is reaped when it ends.
Result<void> open_folder_in_file_manager(std::filesystem::path const& folder);

}
