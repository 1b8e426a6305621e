#pragma once

#include <optional>
#include <string>

namespace vantrel {

// How a process of an executable is known while it runs. The system names a program started through
// a link after the link's target, so a link's process is also known by the executable it runs.
struct ProcessImage {
    // The file name of the executable's path.
    std::string name;
    // Where that path leads in the end, when the file name there is another one.
    std::optional<std::string> link_target;
};

// None when the path has no file name.
std::optional<ProcessImage> process_image_of(std::string const& executable);

// The file name of the application's main executable: the image name its process runs under.
// None when there is no main executable or its path has no file name.
std::optional<std::string> main_executable_name(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);

// The image of the application's main executable; none as for `main_executable_name`.
std::optional<ProcessImage> main_executable_image(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);

// Whether any running process has this image name, letter case aside (full Unicode lowercasing
// on both sides), or runs the link's target. A process list that cannot be had answers false.
bool is_process_running(ProcessImage const& image);

}
