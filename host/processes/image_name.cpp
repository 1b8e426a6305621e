#include "processes/image_name.h"

#include "catalogue/executable_discovery.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "text/unicode.h"

namespace vantrel {

std::optional<ProcessImage> process_image_of(std::string const& executable)
{
    auto name = file_name_of(executable);
    if (name.empty())
        return std::nullopt;
    ProcessImage image { std::string(name), std::nullopt };
    auto resolved = platform::resolve_path(executable);
    if (resolved && to_lower(file_name_of(*resolved)) != to_lower(image.name))
        image.link_target = std::move(*resolved);
    return image;
}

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

std::optional<ProcessImage> main_executable_image(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name)
{
    auto main = find_main_executable(install_location, display_icon, app_name);
    return main ? process_image_of(*main) : std::nullopt;
}

bool is_process_running(ProcessImage const& image)
{
    auto sought = to_lower(image.name);
    auto target_name = image.link_target ? std::optional(to_lower(file_name_of(*image.link_target))) : std::nullopt;
    auto processes = platform::running_processes();
    if (!processes)
        return false;
    for (auto const& process : *processes) {
        auto name = to_lower(process.image_name);
        if (name == sought)
            return true;
        // Another program may bear the target's name; only the target itself counts.
        if (target_name && name == *target_name) {
            auto executable = platform::executable_of(process.id);
            if (executable && *executable == *image.link_target)
                return true;
        }
    }
    return false;
}

}
