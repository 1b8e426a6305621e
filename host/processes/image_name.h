#pragma once

#include "platform/process.h"

#include <optional>
#include <string>
#include <vector>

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

// The image of the application's main executable, under which its process runs. None when there
// is no main executable or its path has no file name.
std::optional<ProcessImage> main_executable_image(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name);

// Whether any running process has this image name, letter case aside (full Unicode lowercasing
// on both sides), or runs the link's target. A process list that cannot be had answers false.
bool is_process_running(ProcessImage const& image);

// The ids of the running processes by which `is_process_running` knows the image; none when the
// process list cannot be had.
std::vector<platform::ProcessId> processes_of(ProcessImage const& image);

}
