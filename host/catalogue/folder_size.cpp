/*
 * Measures an install folder by walking it with a visitor that adds the size of each file entry it
 * is shown. calculate_app_size first checks that the location is non-blank and names a folder,
 * then dir_size opens and walks it.
 */
#include "catalogue/folder_size.h"

#include "platform/file_system.h"
#include "platform/folder_walk.h"
#include "text/unicode.h"

namespace vantrel {

using platform::EntryKind;
using platform::FolderEntry;
using platform::OpenFolder;

namespace {

// Adds up the files; what cannot be opened or listed counts 0.
class SizeCount final : public platform::FolderVisitor {
public:
    std::uint64_t total = 0;

    void entry(OpenFolder const&, FolderEntry const& entry) override
    {
        if (entry.kind == EntryKind::File)
            total += entry.size;
    }
    // Every subfolder is entered; errors from opening, listing or losing a folder are dropped, so
    // the total reflects only what could be read.
    platform::Descent enter(OpenFolder const&, std::string const&, OpenFolder const&) override { return platform::Descent::Enter; }
    void not_opened(OpenFolder const&, std::string const&, Error const&) override { }
    void unlisted(Error const&) override { }
    void left(OpenFolder const&, std::string const&) override { }
    void lost(std::optional<Error> const&) override { }
};

}

std::uint64_t dir_size(std::string const& path)
{
    auto root = OpenFolder::open(path);
    // A root that cannot be opened gives 0, not none; only calculate_app_size's checks give none.
    if (!root)
        return 0;
    SizeCount count;
    platform::walk_folder(std::move(*root), count);
    return count.total;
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
