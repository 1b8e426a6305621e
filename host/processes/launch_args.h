#pragma once

#include <optional>
#include <string>

namespace vantrel {

// The arguments of launch_app; is_app_running and the two quit commands read the same keys but
// exePath.
struct LaunchArgs {
    std::string app_key;
    std::string install_location;
    std::optional<std::string> display_icon;
    std::string app_name;
    std::optional<std::string> exe_path;
};

}
