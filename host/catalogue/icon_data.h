#pragma once

#include "platform/file_cache.h"

#include <optional>
#include <string>

namespace vantrel {

// The file a DisplayIcon value names: trimmed, surrounding quotes and a trailing ",<index>" removed.
std::string clean_display_icon(std::string const& display_icon);

// The application's icon as a BMP data URL: the display icon's file or folder when it exists, else the
// main executable's icon; none when there is no source or no icon.
std::optional<std::string> app_icon_data(std::optional<std::string> const& display_icon,
    std::optional<std::string> const& install_location, std::string const& name);

// The same, with the main executable already found by the caller, through the scan's cache.
std::optional<std::string> icon_data_with_main(platform::FileCache& files, std::optional<std::string> const& display_icon,
    std::optional<std::string> const& main_executable);

// The icon of an existing file or folder as a BMP data URL.
std::optional<std::string> icon_data_of(platform::FileCache& files, std::string const& source_path);

}
