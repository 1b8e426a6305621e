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
// ends at the file system's root, its own parent, or where a parent cannot be opened.
Result<std::vector<FolderIdentity>> lineage_of(std::string const& root)
{
    auto folder = OpenFolder::open(root);
    if (!folder)
        return folder.error();
    auto identity = folder->identity();
    if (!identity)
        return identity.error();
    std::vector<FolderIdentity> lineage { *identity };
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
        auto lineage = lineage_of(root);
        // A folder with no parent is a file system's root (a drive's, a share's, "/"): everything
        // would lie below it.
        if (!lineage || lineage->size() == 1)
            continue;
        // A path too long to resolve still names the folder; only the text test has no form for it.
        std::string exact;
        if (auto resolved = platform::resolve_path(root)) {
            exact = without_trailing_separators(*resolved);
            if (exact.empty())
                continue;
        }
        roots.push_back({ to_lower(exact), exact, std::move(*lineage) });
    }
    return roots;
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
// root below another.
SafeRoot const* safe_root_of(std::string_view path, std::vector<SafeRoot> const& roots, std::string SafeRoot::*form)
{
    SafeRoot const* below = nullptr;
    for (auto const& root : roots) {
        std::string_view root_form = root.*form;
        if (root_form.empty())
            continue;
        if (root_form == path || is_strictly_below(root_form, path))
            return nullptr;
        if (!below && is_strictly_below(path, root_form))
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
