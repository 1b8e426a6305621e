#pragma once

#include "catalogue/records.h"
#include "platform/file_cache.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Which exclusion groups the application's own name mentions; an executable whose stem mentions a
// group is kept only when the name mentions it too.
struct NameWordFlags {
    bool installer = false;
    bool uninstaller = false;
    bool setup = false;
    bool update = false;
};

NameWordFlags name_word_flags(std::string const& app_name);

bool is_excluded_executable(NameWordFlags const& flags, std::string const& path);

// The text a display icon value names as an executable: quotes and an icon index removed.
std::string display_icon_executable_text(std::string const& display_icon);

// The application's executables, the main one first; the first form asks the file system through
// the scan's cache.
std::vector<AppLauncher> discover_launchers(platform::FileCache& files, std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);
std::vector<AppLauncher> discover_launchers(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);

std::optional<std::string> find_main_executable(platform::FileCache& files, std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);
std::optional<std::string> find_main_executable(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);

// Main first, then windowed before console, then by lower-cased name in code-point order.
bool launcher_order(AppLauncher const& a, AppLauncher const& b);

}
