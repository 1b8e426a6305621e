#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel::platform {

// The file of a named icon in the desktop's icon theme (then its fallbacks) nearest to the size, by
// the icon theme rules: the theme folders under the XDG data folders and their index.theme.
std::optional<std::string> find_theme_icon(std::vector<std::string> const& names, int size);

}
