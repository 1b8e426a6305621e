#pragma once

#include "support/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::platform {

// The file's bytes; nothing when it does not exist; the system's error when it cannot be read.
Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path);

}
