#pragma once

#include "catalogue/records.h"

#include <optional>
#include <string>

namespace vantrel {

// Whether uninstalling can work and what it will do, from the entry's trimmed uninstall command,
// its trimmed install location and whether it came from a machine view.
UninstallDiagnostic diagnose_uninstall(std::optional<std::string> const& uninstall_string,
    std::optional<std::string> const& install_location, bool machine);

}
