#pragma once

#include "support/result.h"

#include <filesystem>
#include <string_view>

namespace vantrel::platform {

// Replaces the file with these bytes whole or not at all: a new file in the same folder, flushed to
// disk, then renamed over the old one. An existing file keeps its permissions; one we may not write
// is refused (EACCES), as an in-place write would be. The folder must exist.
Result<void> write_file_atomically(std::filesystem::path const& path, std::string_view bytes);

}
