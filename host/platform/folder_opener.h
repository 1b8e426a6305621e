#pragma once

#include "support/result.h"

#include <filesystem>

namespace vantrel::platform {

// Opens the folder in the desktop's file manager, found through the program search with the path as
// its one argument (explorer on Windows, xdg-open here).
// Returns once the opener has started; its exit is never waited for by the caller.
Result<void> open_folder_in_file_manager(std::filesystem::path const& folder);

}
