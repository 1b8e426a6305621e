#include "uninstall/leftover_roots.h"

#include "platform/known_folders.h"
#include "support/utf8.h"

#include <optional>

namespace vantrel {

namespace {

void add_root(std::vector<std::string>& roots, std::optional<std::filesystem::path> const& folder)
{
    if (folder && is_valid_utf8(folder->string()))
        roots.push_back(folder->string());
}

}

std::vector<std::string> leftover_roots()
{
    std::vector<std::string> roots;
    add_root(roots, platform::local_app_data_folder());
    add_root(roots, platform::roaming_app_data_folder());
    auto profile = platform::user_profile_folder();
    add_root(roots, profile ? std::optional(*profile / "Documents") : std::nullopt);
    return roots;
}

}
