#pragma once

#include "catalogue/records.h"
#include "platform/registry.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vantrel {

// Where the scan writes its warning lines: level, location, message.
using LogWriter = std::function<void(std::string_view, std::string_view, std::string_view)>;

// Every visible installed application, one per display name, in code-point order of the lower-cased name.
std::vector<InstalledApp> get_installed_apps(platform::Registry& registry, LogWriter const& log);

}
