/*
 * Describes how an executable shows up in the process list, and searches that list for it.
 * process_image_of takes the path's file name and, when the path resolves to a file of another
 * name, that target as well. ImageMatch then tests each listed process by name, letter case aside.
 * It falls back to comparing a process's full executable path with the target.
 */
#include "processes/image_name.h"

#include "catalogue/executable_discovery.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "text/unicode.h"

#include <algorithm>

namespace vantrel {

std::optional<ProcessImage> process_image_of(std::string const& executable)
{
    auto name = file_name_of(executable);
    // There is nothing to look for without a file name.
    if (name.empty())
        return std::nullopt;
    ProcessImage image { std::string(name), std::nullopt };
    auto resolved = platform::resolve_path(executable);
    // C:\Apps\tool.exe resolving to C:\Real\runner.exe gets that link_target. If it resolves to
    // C:\Real\TOOL.EXE, it gets none, since the name already matches. A path that fails to resolve
    // also gets none.
    if (resolved && to_lower(file_name_of(*resolved)) != to_lower(image.name))
        image.link_target = std::move(*resolved);
    return image;
}

std::optional<ProcessImage> main_executable_image(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name)
{
    auto main = find_main_executable(install_location, display_icon, app_name);
    return main ? process_image_of(*main) : std::nullopt;
}

namespace {

// Whether a listed process runs the image: by its name, letter case aside, or as the link's target.
class ImageMatch {
public:
    // Lowercases the sought names once, not once per listed process.
    explicit ImageMatch(ProcessImage const& image)
        : m_image(image)
        , m_sought(to_lower(image.name))
    {
        if (image.link_target)
            m_target_name = to_lower(file_name_of(*image.link_target));
    }

    bool runs_image(platform::RunningProcess const& process) const
    {
        auto name = to_lower(process.image_name);
        if (name == m_sought)
            return true;
        // Another program may bear the target's name; only the target itself counts.
        if (!m_target_name || name != *m_target_name)
            return false;
        auto executable = platform::executable_of(process.id);
        // This compares the two path texts exactly; a process whose executable cannot be read does
        // not match.
        return executable && *executable == *m_image.link_target;
    }

private:
    // This is a reference, so a match must not outlive its image; both uses below keep it as a
    // local.
    ProcessImage const& m_image;
    std::string m_sought;
    std::optional<std::string> m_target_name;
};

}

bool is_process_running(ProcessImage const& image)
{
    auto processes = platform::running_processes();
    // A failure to list processes reads as not running.
    if (!processes)
        return false;
    ImageMatch match(image);
    // Stops at the first matching process.
    return std::any_of(processes->begin(), processes->end(), [&](auto const& process) { return match.runs_image(process); });
}

std::vector<platform::ProcessId> processes_of(ProcessImage const& image)
{
    std::vector<platform::ProcessId> ids;
    auto processes = platform::running_processes();
    if (!processes)
        return ids;
    ImageMatch match(image);
    // Unlike is_process_running, this collects every match, so the path check may run once for
    // each process bearing the target's name.
    for (auto const& process : *processes) {
        if (match.runs_image(process))
            ids.push_back(process.id);
    }
    return ids;
}

}
