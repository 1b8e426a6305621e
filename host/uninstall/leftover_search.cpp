#include "uninstall/leftover_search.h"

#include "platform/file_system.h"
#include "platform/path_text.h"
#include "text/unicode.h"
#include "uninstall/leftover_name.h"
#include "uninstall/leftover_roots.h"

namespace vantrel {

using platform::EntryKind;
using platform::OpenFolder;

namespace {

// A name that is not valid UTF-8 is read with U+FFFD in place of its bad bytes.
std::string joined(std::string const& folder, std::string const& name)
{
    return join_path(folder, to_valid_utf8(name));
}

void add_publisher_subfolders(OpenFolder const& root, std::string const& root_path, std::string const& publisher_folder,
    std::string const& app_name, std::vector<std::string>& found)
{
    auto folder = root.open_subfolder(publisher_folder);
    if (!folder)
        return;
    auto entries = folder->list();
    if (!entries)
        return;
    std::string publisher_path = joined(root_path, publisher_folder);
    for (auto const& entry : *entries) {
        if (entry.kind == EntryKind::Folder && matches_leftover_name(to_lower(to_valid_utf8(entry.name)), app_name))
            found.push_back(joined(publisher_path, entry.name));
    }
}

}

std::vector<std::string> find_leftover_folders(std::string const& app_name, std::optional<std::string> const& publisher)
{
    std::string app_target = to_lower(app_name);
    std::optional<std::string> publisher_target;
    if (publisher)
        publisher_target = to_lower(*publisher);

    std::vector<std::string> found;
    for (auto const& root_path : leftover_roots()) {
        auto root = OpenFolder::open(root_path);
        if (!root)
            continue;
        auto entries = root->list();
        if (!entries)
            continue;
        for (auto const& entry : *entries) {
            if (entry.kind != EntryKind::Folder)
                continue;
            std::string name = to_lower(to_valid_utf8(entry.name));
            if (matches_leftover_name(name, app_target))
                found.push_back(joined(root_path, entry.name));
            else if (publisher_target && matches_leftover_name(name, *publisher_target))
                add_publisher_subfolders(*root, root_path, entry.name, app_target, found);
        }
    }
    return found;
}

}
