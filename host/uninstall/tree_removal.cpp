#include "uninstall/tree_removal.h"

#include "platform/folder_walk.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vantrel {

using platform::Descent;
using platform::EntryKind;
using platform::FolderEntry;
using platform::FolderIdentity;
using platform::OpenFolder;

namespace {

class TreeRemoval final : public platform::FolderVisitor {
public:
    TreeRemoval(OpenFolder const& parent, std::span<FolderIdentity const> kept)
        : m_parent(parent)
        , m_kept(kept)
    {
    }

    Result<void> run(std::string const& name)
    {
        auto top = m_parent.identity();
        if (!top)
            return top.error();
        m_top = *top;
        auto folder = m_parent.open_subfolder(name);
        if (!folder)
            not_opened(m_parent, name, folder.error());
        else if (enter(m_parent, name, *folder) == Descent::Enter) {
            platform::walk_folder(std::move(*folder), *this);
            if (!m_lost)
                left(m_parent, name);
        }
        if (m_first_error)
            return *m_first_error;
        return {};
    }

    void entry(OpenFolder const& folder, FolderEntry const& entry) override { note(folder.remove_entry(entry.name)); }

    Descent enter(OpenFolder const& above, std::string const& name, OpenFolder const& folder) override
    {
        if (m_stopped)
            return Descent::Stop;
        auto identity = folder.identity();
        if (!identity) {
            note(identity.error());
            return Descent::Pass;
        }
        // Judged on the handle the removal works through, so that no mount, link or rename that
        // brings a kept folder here gets past it.
        if (is_kept(*identity)) {
            stop();
            return Descent::Stop;
        }
        if (!identity->same_mount(m_top)) {
            // Something mounted here, another file system or a folder of this one: its root cannot
            // be removed, and nothing in it is ours.
            note(above.remove_empty_subfolder(name, *identity));
            return Descent::Pass;
        }
        // A folder its owner may not list or change keeps its entries; if this fails, removing
        // them reports why.
        auto widened = folder.allow_entry_removal();
        if (widened && *widened)
            m_widened.push_back({ *identity, **widened });
        m_entered.push_back(*identity);
        return Descent::Enter;
    }

    void not_opened(OpenFolder const& above, std::string const& name, Error const& error) override
    {
        if (m_stopped)
            return;
        // Replaced by a link or a file since it was listed: that is removed instead.
        auto kind = above.entry_kind(name);
        if (kind && *kind != EntryKind::Folder)
            note(above.remove_entry(name));
        else
            note(error);
    }

    void unlisted(Error const& error) override { note(error); }

    // The folder is as empty as it gets: it goes, unless another folder has taken its name.
    void left(OpenFolder const& above, std::string const& name) override
    {
        FolderIdentity emptied = m_entered.back();
        m_entered.pop_back();
        if (!m_stopped) {
            auto removed = above.remove_empty_subfolder(name, emptied);
            if (removed)
                return;
            note(removed);
        }
        restore(above, name);
    }

    void lost(std::optional<Error> const& error) override
    {
        m_lost = true;
        note(error ? *error : Error { 0, "the folder was moved while it was being removed" });
    }

private:
    struct Widened {
        FolderIdentity identity;
        platform::FolderPermissions permissions;
    };

    bool is_kept(FolderIdentity const& identity) const
    {
        return std::ranges::any_of(m_kept, [&](FolderIdentity const& kept) { return kept.same_folder(identity); });
    }

    // Why the removal ended says more than any failure before it.
    void stop()
    {
        m_stopped = true;
        m_first_error = Error { 0, "it holds a safe directory" };
    }

    // A folder that stays gets back the permissions it had, when they were widened.
    void restore(OpenFolder const& above, std::string const& name)
    {
        if (m_widened.empty())
            return;
        auto folder = above.open_subfolder(name);
        auto identity = folder ? folder->identity() : Result<FolderIdentity>(folder.error());
        if (!identity)
            return;
        for (auto const& widened : m_widened) {
            if (widened.identity == *identity) {
                note(folder->restore_permissions(widened.permissions));
                return;
            }
        }
    }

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

    OpenFolder const& m_parent;
    std::span<FolderIdentity const> m_kept;
    FolderIdentity m_top;
    std::vector<Widened> m_widened;
    // The folders the walk is in, the deepest last.
    std::vector<FolderIdentity> m_entered;
    bool m_lost = false;
    bool m_stopped = false;
    std::optional<Error> m_first_error;
};

}

Result<void> remove_tree(OpenFolder const& parent, std::string const& name, std::span<FolderIdentity const> kept)
{
    auto kind = parent.entry_kind(name);
    if (!kind)
        return kind.error();
    if (*kind != EntryKind::Folder)
        return parent.remove_entry(name);
    return TreeRemoval(parent, kept).run(name);
}

}
