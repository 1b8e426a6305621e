#pragma once

#include "support/result.h"

#include <filesystem>
#include <string_view>

namespace vantrel::platform {

// Replaces the file with these bytes whole or not at all: a new file in the same folder, flushed to
// disk, then renamed over the old one. A symbolic link is written through: the file it ends at is
// replaced and the link stays. An existing file keeps its permissions; one we may not write is
// refused (EACCES), as an in-place write would be. Only a regular file or nothing is replaced, at the
// path or at the end of its links: a pipe, a device or a folder there is "not a regular file" and
// stays. The folder must exist. Temporary files that killed saves of the same file left behind are
// removed.
Result<void> write_file_atomically(std::filesystem::path const& path, std::string_view bytes);

}
