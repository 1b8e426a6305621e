#include "catalogue/folder_size.h"

#include "platform/file_system.h"
#include "text/unicode.h"

#include <optional>
#include <vector>

namespace vantrel {

using platform::EntryKind;
using platform::OpenFolder;

namespace {

// Folders held open at once; deeper ancestors are closed and reached again through "..".
constexpr std::size_t open_folder_limit = 64;

struct Level {
    std::optional<OpenFolder> folder;
    std::vector<std::string> subfolders;
};

}

std::uint64_t dir_size(std::string const& path)
{
    auto root = OpenFolder::open(path);
    if (!root)
        return 0;

    std::uint64_t total = 0;
    std::vector<Level> stack;
    std::size_t first_open = 0;

    auto enter = [&](OpenFolder folder) {
        Level level;
        if (auto entries = folder.list()) {
            for (auto& entry : *entries) {
                if (entry.kind == EntryKind::File)
                    total += entry.size;
                else if (entry.kind == EntryKind::Folder)
                    level.subfolders.push_back(std::move(entry.name));
            }
        }
        level.folder.emplace(std::move(folder));
        stack.push_back(std::move(level));
        if (stack.size() - first_open > open_folder_limit)
            stack[first_open++].folder.reset();
    };

    enter(std::move(*root));
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.subfolders.empty()) {
            std::size_t depth = stack.size() - 1;
            if (depth > 0 && depth - 1 < first_open) {
                // Reopen the parent from here before this folder closes; without it the parent's
                // remaining subfolders cannot be reached and count 0.
                auto parent = top.folder ? top.folder->open_parent() : Result<OpenFolder>(Error {});
                if (parent)
                    stack[depth - 1].folder.emplace(std::move(*parent));
                else
                    stack[depth - 1].subfolders.clear();
                first_open = depth - 1;
            }
            stack.pop_back();
            continue;
        }
        std::string name = std::move(top.subfolders.back());
        top.subfolders.pop_back();
        if (!top.folder)
            continue;
        if (auto child = top.folder->open_subfolder(name))
            enter(std::move(*child));
    }
    return total;
}

std::optional<std::uint64_t> calculate_app_size(std::string const& install_location)
{
    if (trim_white_space(install_location).empty())
        return std::nullopt;
    if (platform::path_kind(install_location) != platform::PathKind::Folder)
        return std::nullopt;
    return dir_size(install_location);
}

}
