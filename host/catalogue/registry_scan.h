#pragma once

#include "catalogue/records.h"
#include "platform/file_cache.h"
#include "platform/registry.h"
#include "text/unicode.h"

#include <functional>
#include <map>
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

// Records by lower-cased display name.
using CatalogueMap = std::map<std::string, InstalledApp, CodePointLess>;

// Adds the visible entries of one view whose lower-cased display name the map does not hold yet;
// the scan's file-system questions go through `files`.
void query_uninstall_registry(platform::Registry& registry, UninstallView const& view, CatalogueMap& catalogue,
    platform::FileCache& files, LogWriter const& log);

// Every visible installed application, one per display name, in code-point order of the lower-cased name.
std::vector<InstalledApp> get_installed_apps(platform::Registry& registry, LogWriter const& log);

}
