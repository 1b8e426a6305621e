#pragma once

#include "support/result.h"

#include <filesystem>
#include <string_view>

namespace vantrel::platform {

// Renames the file to the first free name of `<path><suffix>`, `<path><suffix>-2`, `<path><suffix>-3`
// and so on, replacing nothing that exists. The new path, or the system's error.
Result<std::filesystem::path> rename_aside(std::filesystem::path const& path, std::string_view suffix);

}
