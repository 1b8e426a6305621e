/*
 * Searches each leftover root for folders named after the application, or after the publisher; a
 * publisher folder's own subfolders are then matched against the application. Both targets are
 * lowercased once at the start, and each folder name is lowercased before it is compared. The
 * search goes one level into a publisher folder and no deeper.
 */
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

// A subfolder that its path names back. Any other name, read as text or as a path, names another
// folder or none: deleting the path offered would leave the folder where it is.
bool is_named_folder(platform::FolderEntry const& entry)
{
    return entry.kind == EntryKind::Folder && platform::path_can_name(entry.name);
}

void add_publisher_subfolders(OpenFolder const& root, std::string const& root_path, std::string const& publisher_folder,
    std::string const& app_name, std::vector<std::string>& found)
{
    auto folder = root.open_subfolder(publisher_folder);
    // A publisher folder that cannot be opened or listed adds nothing, and the search goes on.
    if (!folder)
        return;
    auto entries = folder->list();
    if (!entries)
        return;
    std::string publisher_path = join_path(root_path, publisher_folder);
    for (auto const& entry : *entries) {
        // Inside a publisher folder, only the application name is matched.
        if (is_named_folder(entry) && matches_leftover_name(to_lower(entry.name), app_name))
            found.push_back(join_path(publisher_path, entry.name));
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
            if (!is_named_folder(entry))
                continue;
            std::string name = to_lower(entry.name);
            // The application match comes first. For the application "Acme" from publisher "Acme
            // Inc.", both clean to "acme", so a folder "acme" is reported as a whole and its
            // subfolders are not searched.
            if (matches_leftover_name(name, app_target))
                found.push_back(join_path(root_path, entry.name));
            else if (publisher_target && matches_leftover_name(name, *publisher_target))
                add_publisher_subfolders(*root, root_path, entry.name, app_target, found);
        }
    }
    return found;
}

}
