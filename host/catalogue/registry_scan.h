#pragma once

#include "catalogue/records.h"
#include "platform/registry.h"
#include "shell/json.h"
#include "text/unicode.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Where the scan writes its warning lines: level, location, message.
using LogWriter = std::function<void(std::string_view, std::string_view, std::string_view)>;

struct UninstallView {
    platform::Hive hive;
    std::string_view path;
    bool machine;
};

// The machine's native view, the view of 32-bit programs, the user's view: the order in which a
// display name's first entry wins.
std::span<UninstallView const> uninstall_views();

// Records by lower-cased display name.
using CatalogueMap = std::map<std::string, InstalledApp, CodePointLess>;

void query_uninstall_registry(platform::Registry& registry, UninstallView const& view, CatalogueMap& catalogue, LogWriter const& log);

// Every visible installed application, one per display name, in code-point order of the lower-cased name.
std::vector<InstalledApp> get_installed_apps(platform::Registry& registry, LogWriter const& log);

Json installed_apps_json(std::vector<InstalledApp> const& apps);

}
