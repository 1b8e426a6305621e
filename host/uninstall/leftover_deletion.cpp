#include "uninstall/leftover_deletion.h"

#include "platform/file_system.h"
#include "platform/path_text.h"
#include "uninstall/safe_roots.h"
#include "uninstall/tree_removal.h"


namespace vantrel {

using platform::OpenFolder;
using platform::PathKind;

namespace {

// Where the entry a path names lives: its folder, resolved, and its own name there. A link at the
// path is the entry itself, so a link is removed where it lies and its target is left alone.
struct Location {
    std::string folder;
    std::string name;

    std::string text() const { return join_path(folder, name); }
};

Location split(std::string text)
{
    while (text.size() > 1 && platform::is_path_separator(text.back()))
        text.pop_back();
    std::size_t cut = text.size();
    while (cut > 0 && !platform::is_path_separator(text[cut - 1]))
        --cut;
    return { folder_of(text), text.substr(cut) };
}

Result<Location> locate(std::string const& path)
{
    Location location = split(path);
    if (location.name.empty() || location.name == "." || location.name == "..") {
        // The path gives the entry no name of its own: its resolved form does.
        auto resolved = platform::resolve_path(path);
        if (!resolved)
            return resolved.error();
        location = split(*resolved);
        if (location.name.empty())
            return Error { 0, "the path names no entry" };
    }
    auto folder = platform::resolve_path(location.folder);
    if (!folder)
        return folder.error();
    location.folder = std::move(*folder);
    return location;
}

// Whether the folder lies on the mount of its root: one mounted in between, even a folder of the
// same file system mounted there, would take the removal out of the root. A root that could not be
// opened has nothing below it.
bool on_mount_of(OpenFolder const& folder, SafeRoot const& root)
{
    auto identity = folder.identity();
    return identity && !root.lineage.empty() && identity->same_mount(root.lineage.front());
}

std::string failure(bool folder, std::string const& path, std::string const& reason)
{
    return (folder ? "Failed to delete directory " : "Failed to delete file ") + path + ": " + reason;
}

// Where the path ends in a name that a path does not name back (on Windows "Foo." or "CON"), it
// names nothing or a device, and yet the entry of that name may be there in its folder: its kind then.
std::optional<platform::EntryKind> unnamed_entry(std::string const& path)
{
    std::string name = split(path).name;
    if (name == "." || name == ".." || platform::path_can_name(name))
        return std::nullopt;
    auto location = locate(path);
    auto folder = location ? OpenFolder::open_resolved(location->folder) : Result<OpenFolder>(location.error());
    auto kind = folder ? folder->entry_kind(location->name) : Result<platform::EntryKind>(folder.error());
    if (!kind || (*kind != platform::EntryKind::Folder && *kind != platform::EntryKind::File))
        return std::nullopt;
    return *kind;
}

std::string joined(std::vector<std::string> const& messages)
{
    std::string out;
    for (auto const& message : messages) {
        if (!out.empty())
            out += "; ";
        out += message;
    }
    return out;
}

}

CommandResult delete_leftovers(std::vector<std::string> const& paths, LogWriter const& log)
{
    std::vector<std::string> messages;
    std::size_t deleted = 0;
    for (auto const& path : paths) {
        auto refuse = [&] {
            std::string message = "Path is not in a safe directory: " + path;
            log("WARNING", "delete_leftovers", message);
            messages.push_back(std::move(message));
        };
        auto roots = safe_roots();
        if (!is_below_safe_root(folded_path(path), roots)) {
            refuse();
            continue;
        }
        auto kind = platform::path_kind(path);
        if (kind != PathKind::Folder && kind != PathKind::File) {
            // Gone, unless only its path fails to reach it.
            if (auto unnamed = unnamed_entry(path))
                messages.push_back(failure(*unnamed == platform::EntryKind::Folder, path, "a path cannot reach an entry of that name"));
            continue;
        }
        // The lowercased test lets through a folder that differs from a root only in letter case,
        // and a link lying elsewhere whose target is below a root: check where the removal lands.
        auto location = locate(path);
        SafeRoot const* root = location ? safe_root_below(location->text(), roots) : nullptr;
        if (!root) {
            refuse();
            continue;
        }
        // A mount on the way takes the removal out of its root; and no text tells a root, or a folder
        // holding one, reached through another path: what the folders are does.
        auto folder = OpenFolder::open_resolved(location->folder);
        if (folder && (!on_mount_of(*folder, *root) || is_or_holds_root(*folder, location->name, roots))) {
            refuse();
            continue;
        }
        Result<void> removed = !folder ? Result<void>(folder.error())
            : kind == PathKind::Folder ? remove_tree(*folder, location->name, kept_folders(roots))
                                       : folder->remove_entry(location->name);
        // What the system answers is not the last word: a success counts only when nothing is
        // there any more.
        if (removed && folder->entry_kind(location->name))
            removed = Error { 0, "it is still there after its removal" };
        if (removed) {
            ++deleted;
            continue;
        }
        messages.push_back(failure(kind == PathKind::Folder, path, removed.error().message));
    }
    if (messages.empty())
        return CommandResult::ok();
    return { deleted > 0, joined(messages) };
}

}
