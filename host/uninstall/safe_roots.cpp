#include "uninstall/safe_roots.h"

#include "text/unicode.h"
#include "uninstall/leftover_roots.h"

#include <algorithm>

namespace vantrel {

using platform::FolderIdentity;
using platform::OpenFolder;

namespace {

std::string without_trailing_separators(std::string text)
{
    while (!text.empty() && platform::is_path_separator(text.back()))
        text.pop_back();
    return text;
}

// The root's folder (links followed) and the folders above it, whatever path reaches them. The walk
// ends at the file system's root, its own parent, or where a parent cannot be opened (a folder its
// owner may not search, a share's root closed to users): the root stays a root all the same. Empty
// when the root's folder cannot be opened or identified.
std::vector<FolderIdentity> lineage_of(std::string const& root)
{
    std::vector<FolderIdentity> lineage;
    auto folder = OpenFolder::open(root);
    auto identity = folder ? folder->identity() : Result<FolderIdentity>(folder.error());
    if (!identity)
        return lineage;
    lineage.push_back(*identity);
    for (;;) {
        auto parent = folder->open_parent();
        auto above = parent ? parent->identity() : Result<FolderIdentity>(parent.error());
        if (!above || std::ranges::find(lineage, *above) != lineage.end())
            return lineage;
        lineage.push_back(*above);
        folder = std::move(parent);
    }
}

}

std::vector<SafeRoot> safe_roots()
{
    std::vector<SafeRoot> roots;
    for (auto const& root : leftover_roots()) {
        // A root that cannot be resolved (gone, or too long a path) is taken as it stands: its text
        // still guards it and what holds it, and judges the paths below it.
        auto resolved = platform::resolve_path(root);
        std::string const& form = resolved ? *resolved : root;
        // A folder without a parent (a drive's, a share's, "/") would have everything below it.
        if (platform::names_volume_root(form))
            continue;
        std::string exact = without_trailing_separators(form);
        if (exact.empty())
            continue;
        roots.push_back({ to_lower(exact), exact, lineage_of(root) });
    }
    return roots;
}

std::vector<FolderIdentity> kept_folders(std::vector<SafeRoot> const& roots)
{
    std::vector<FolderIdentity> kept;
    for (auto const& root : roots)
        kept.insert(kept.end(), root.lineage.begin(), root.lineage.end());
    return kept;
}

std::string folded_path(std::string const& path)
{
    auto resolved = platform::resolve_path(path);
    return to_lower(resolved ? *resolved : path);
}

bool is_strictly_below(std::string_view path, std::string_view root)
{
    return path.size() > root.size() + 1 && path.starts_with(root) && platform::is_path_separator(path[root.size()]);
}

namespace {

// Below a root, and neither a root itself nor a folder holding one: a user's variables may put one
// root below another, and then the nearest root is the one the path lies in.
SafeRoot const* safe_root_of(std::string_view path, std::vector<SafeRoot> const& roots, std::string SafeRoot::*form)
{
    SafeRoot const* below = nullptr;
    for (auto const& root : roots) {
        std::string_view root_form = root.*form;
        if (root_form == path || is_strictly_below(root_form, path))
            return nullptr;
        if (is_strictly_below(path, root_form) && (!below || root_form.size() > (below->*form).size()))
            below = &root;
    }
    return below;
}

}

bool is_below_safe_root(std::string_view folded, std::vector<SafeRoot> const& roots)
{
    return safe_root_of(folded, roots, &SafeRoot::folded) != nullptr;
}

SafeRoot const* safe_root_below(std::string_view location, std::vector<SafeRoot> const& roots)
{
    return safe_root_of(location, roots, &SafeRoot::exact);
}

bool is_or_holds_root(OpenFolder const& folder, std::string const& name, std::vector<SafeRoot> const& roots)
{
    // An entry that cannot be read is no folder to lose; its removal says why it fails.
    auto kind = folder.entry_kind(name);
    if (!kind || *kind != platform::EntryKind::Folder)
        return false;
    auto entry = folder.open_subfolder(name);
    auto identity = entry ? entry->identity() : Result<FolderIdentity>(entry.error());
    if (!identity)
        return true;
    return std::ranges::any_of(roots, [&](SafeRoot const& root) {
        return std::ranges::any_of(root.lineage, [&](FolderIdentity const& above) { return above.same_folder(*identity); });
    });
}

}
