#pragma once

#include "support/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::platform {

// The file's bytes; nothing when it does not exist; the system's error when it cannot be read, and
// "not a regular file" for a pipe, a device or a folder, which is neither waited on nor read.
Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path);

}
