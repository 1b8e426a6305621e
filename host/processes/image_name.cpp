#include "processes/image_name.h"

#include "catalogue/executable_discovery.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "text/unicode.h"

namespace vantrel {

std::optional<std::string> main_executable_name(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name)
{
    auto main = find_main_executable(install_location, display_icon, app_name);
    if (!main)
        return std::nullopt;
    auto name = file_name_of(*main);
    if (name.empty())
        return std::nullopt;
    return std::string(name);
}

bool is_process_running(std::string const& image_name)
{
    auto sought = to_lower(image_name);
    auto processes = platform::running_processes();
    if (!processes)
        return false;
    for (auto const& process : *processes) {
        if (to_lower(process.image_name) == sought)
            return true;
    }
    return false;
}

}
