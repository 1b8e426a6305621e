#pragma once

#include "support/result.h"

#include <filesystem>
#include <string_view>

namespace vantrel::platform {

// Appends the whole text to the end of the file in one write (retried when interrupted), creating the
// file when missing; the file is opened and closed here, shared with other writers and readers. Only
// a regular file is written: anything else ("not a regular file") is neither opened nor waited on.
Result<void> append_to_file(std::filesystem::path const& path, std::string_view text);

}
