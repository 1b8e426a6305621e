#pragma once

#include <optional>
#include <string>

namespace vantrel {

// The file name of the application's main executable: the image name its process runs under.
// None when there is no main executable or its path has no file name.
std::optional<std::string> main_executable_name(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);

// Whether any running process has this image name, letter case aside (full Unicode lowercasing
// on both sides). A process list that cannot be had answers false.
bool is_process_running(std::string const& image_name);

}
