#include "platform/folder_walk.h"

#include <vector>

namespace vantrel::platform {

namespace {

// Folders held open at once.
constexpr std::size_t open_folder_limit = 64;

struct Level {
    std::optional<OpenFolder> folder;
    // Taken when the folder is closed, to check it when it is reached again.
    FolderIdentity identity;
    std::string name;
    std::vector<std::string> subfolders;
};

class FolderWalk {
public:
    explicit FolderWalk(FolderVisitor& visitor)
        : m_visitor(visitor)
    {
    }

    void run(OpenFolder root)
    {
        push(std::move(root), {});
        while (!m_stack.empty()) {
            if (m_stack.back().subfolders.empty()) {
                if (!leave())
                    return;
            } else {
                step();
            }
        }
    }

private:
    void push(OpenFolder folder, std::string name)
    {
        Level level { std::nullopt, {}, std::move(name), {} };
        if (auto entries = folder.list()) {
            for (auto& entry : *entries) {
                if (entry.kind == EntryKind::Folder)
                    level.subfolders.push_back(std::move(entry.name));
                else
                    m_visitor.entry(folder, entry);
            }
        } else {
            m_visitor.unlisted(entries.error());
        }
        level.folder.emplace(std::move(folder));
        m_stack.push_back(std::move(level));
        if (m_stack.size() - m_first_open > open_folder_limit)
            close_oldest();
    }

    void close_oldest()
    {
        Level& oldest = m_stack[m_first_open];
        // One whose identity cannot be taken could not be checked when reached again: it stays open.
        auto identity = oldest.folder->identity();
        if (!identity)
            return;
        oldest.identity = *identity;
        oldest.folder.reset();
        ++m_first_open;
    }

    void step()
    {
        Level& top = m_stack.back();
        std::string name = std::move(top.subfolders.back());
        top.subfolders.pop_back();
        OpenFolder const& above = *top.folder;
        auto folder = above.open_subfolder(name);
        if (!folder) {
            m_visitor.not_opened(above, name, folder.error());
            return;
        }
        switch (m_visitor.enter(above, name, *folder)) {
        case Descent::Enter:
            push(std::move(*folder), std::move(name));
            break;
        case Descent::Pass:
            break;
        case Descent::Stop:
            // Every folder the walk is in is still left, so that the visitor hears of each.
            for (auto& level : m_stack)
                level.subfolders.clear();
            break;
        }
    }

    // The top folder is walked: close it and tell the visitor from the folder above. False when the
    // folder above cannot be reached again safely, which ends the walk.
    bool leave()
    {
        std::size_t depth = m_stack.size() - 1;
        if (depth == 0) {
            m_stack.pop_back();
            return true;
        }
        Level& up = m_stack[depth - 1];
        if (!up.folder) {
            auto reopened = m_stack.back().folder->open_parent();
            auto identity = reopened ? reopened->identity() : Result<FolderIdentity>(reopened.error());
            if (!identity) {
                m_visitor.lost(identity.error());
                return false;
            }
            if (*identity != up.identity) {
                m_visitor.lost(std::nullopt);
                return false;
            }
            up.folder.emplace(std::move(*reopened));
            m_first_open = depth - 1;
        }
        std::string name = std::move(m_stack.back().name);
        // Closed before the visitor hears of it: some systems refuse to remove an open folder.
        m_stack.pop_back();
        m_visitor.left(*up.folder, name);
        return true;
    }

    FolderVisitor& m_visitor;
    std::vector<Level> m_stack;
    std::size_t m_first_open = 0;
};

}

void walk_folder(OpenFolder root, FolderVisitor& visitor)
{
    FolderWalk(visitor).run(std::move(root));
}

}
