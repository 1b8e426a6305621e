#pragma once

#include "support/result.h"

#include <cstdint>
#include <filesystem>
#include <sys/types.h>

namespace vantrel::platform {

// Opens the path (links followed) with `flags` only when it names a regular file, or nothing where
// `flags` create it: it is looked at before the open, so that no device's own open runs; opened
// without waiting, since the name may have been given to a pipe in between, whose open waits for
// the other end; and looked at again through the descriptor. Anything else is "not a regular file".
// The descriptor is the caller's to close.
struct RegularFile {
    int fd = -1;
    std::uint64_t size = 0; // as the open file said
};

Result<RegularFile> open_regular_file(std::filesystem::path const& path, int flags, mode_t mode = 0);

}
