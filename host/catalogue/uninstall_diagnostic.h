#pragma once

#include "catalogue/records.h"
#include "platform/file_cache.h"

#include <optional>
#include <string>

namespace vantrel {

// Whether uninstalling can work and what it will do, from the entry's trimmed uninstall command,
// its trimmed install location and whether it came from a machine view; the program's kind is asked
// through the scan's cache.
UninstallDiagnostic diagnose_uninstall(platform::FileCache& files, std::optional<std::string> const& uninstall_string,
    std::optional<std::string> const& install_location, bool machine);

}
