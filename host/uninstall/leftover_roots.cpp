/*
 * Collects the leftover roots from the profile folders the platform returns, and skips any it does
 * not. Documents is joined onto the profile path rather than looked up as a folder of its own.
 */
#include "uninstall/leftover_roots.h"

#include "platform/known_folders.h"
#include "platform/path_text.h"

#include <optional>

namespace vantrel {

using platform::ProfileFolder;

std::vector<std::string> leftover_roots()
{
    std::vector<std::string> roots;
    for (auto which : { ProfileFolder::LocalAppData, ProfileFolder::RoamingAppData }) {
        if (auto folder = platform::profile_folder(which))
            roots.push_back(std::move(*folder));
    }
    if (auto profile = platform::profile_folder(ProfileFolder::UserProfile))
        roots.push_back(join_path(*profile, "Documents"));
    return roots;
}

}
