#pragma once

#include "support/result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::platform {

// The file's bytes; nothing when it does not exist; the system's error when it cannot be read;
// "not a regular file" for a pipe, a device or a folder, which is neither waited on nor read; and
// "too large" for a file of more than `most_bytes`, of which no more than one byte past the bound is
// read. The bytes are held once, in a buffer of the file's size.
Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path, std::size_t most_bytes);

}
