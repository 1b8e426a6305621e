#include "uninstall/tree_removal.h"

#include <optional>
#include <vector>

namespace vantrel {

using platform::EntryKind;
using platform::FolderEntry;
using platform::FolderIdentity;
using platform::OpenFolder;

namespace {

// Folders held open at once; deeper ancestors are closed and reached again through "..", checked
// to be the folder that was left.
constexpr std::size_t open_folder_limit = 64;

struct Level {
    std::optional<OpenFolder> folder;
    FolderIdentity identity;
    std::string name;
    std::vector<FolderEntry> entries;
};

class TreeRemoval {
public:
    explicit TreeRemoval(OpenFolder const& parent)
        : m_parent(parent)
    {
    }

    Result<void> run(std::string const& name)
    {
        auto volume = m_parent.identity();
        if (!volume)
            return volume.error();
        m_volume = volume->volume;
        if (!enter(m_parent, name))
            return *m_first_error;
        while (!m_stack.empty()) {
            if (m_stack.back().entries.empty()) {
                if (!leave())
                    break;
            } else {
                step();
            }
        }
        if (m_first_error)
            return *m_first_error;
        return {};
    }

private:
    void note(Error const& error)
    {
        if (!m_first_error)
            m_first_error = error;
    }

    void note(Result<void> const& result)
    {
        if (!result)
            note(result.error());
    }

    // Opens a subfolder to empty it; false when it cannot be, with the error noted.
    bool enter(OpenFolder const& above, std::string const& name)
    {
        auto folder = above.open_subfolder(name);
        if (!folder) {
            // Replaced by a link or a file since it was listed: that is removed instead.
            auto kind = above.entry_kind(name);
            if (kind && *kind != EntryKind::Folder)
                note(above.remove_entry(name));
            else
                note(folder.error());
            return false;
        }
        auto identity = folder->identity();
        if (!identity) {
            note(identity.error());
            return false;
        }
        if (identity->volume != m_volume) {
            // A file system mounted here: its root cannot be removed, and nothing in it is ours.
            note(above.remove_empty_subfolder(name));
            return false;
        }
        // A read-only folder keeps its entries; if this fails, removing them reports why.
        (void)folder->allow_entry_removal();
        Level level { std::nullopt, *identity, name, {} };
        if (auto entries = folder->list())
            level.entries = std::move(*entries);
        else
            note(entries.error());
        level.folder.emplace(std::move(*folder));
        m_stack.push_back(std::move(level));
        if (m_stack.size() - m_first_open > open_folder_limit)
            m_stack[m_first_open++].folder.reset();
        return true;
    }

    void step()
    {
        Level& top = m_stack.back();
        FolderEntry entry = std::move(top.entries.back());
        top.entries.pop_back();
        if (entry.kind != EntryKind::Folder) {
            note(top.folder->remove_entry(entry.name));
            return;
        }
        enter(*top.folder, entry.name);
    }

    // The top folder is as empty as it gets: remove it from the folder above. False when the
    // folder above cannot be reached again safely, which ends the removal.
    bool leave()
    {
        std::size_t depth = m_stack.size() - 1;
        OpenFolder const* above = &m_parent;
        if (depth > 0) {
            Level& up = m_stack[depth - 1];
            if (!up.folder) {
                auto reopened = m_stack.back().folder->open_parent();
                auto identity = reopened ? reopened->identity() : Result<FolderIdentity>(reopened.error());
                if (!identity) {
                    note(identity.error());
                    return false;
                }
                if (*identity != up.identity) {
                    note(Error { 0, "the folder was moved while it was being removed" });
                    return false;
                }
                up.folder.emplace(std::move(*reopened));
                m_first_open = depth - 1;
            }
            above = &*up.folder;
        }
        std::string name = std::move(m_stack.back().name);
        // Closed before it is removed: some systems refuse to remove an open folder.
        m_stack.pop_back();
        note(above->remove_empty_subfolder(name));
        return true;
    }

    OpenFolder const& m_parent;
    std::uint64_t m_volume = 0;
    std::vector<Level> m_stack;
    std::size_t m_first_open = 0;
    std::optional<Error> m_first_error;
};

}

Result<void> remove_tree(OpenFolder const& parent, std::string const& name)
{
    auto kind = parent.entry_kind(name);
    if (!kind)
        return kind.error();
    if (*kind != EntryKind::Folder)
        return parent.remove_entry(name);
    return TreeRemoval(parent).run(name);
}

}
