/*
 * Tests calculate_app_size and dir_size, which add up the byte sizes of the files under a folder.
 * The tables show that the location is used as given: blank, missing, a file, or a path with an
 * embedded NUL gives nullopt. Links below the root are neither counted nor walked into, unreadable
 * subfolders add nothing, and trees deeper than the walk keeps open are still summed in full.
 */
#include "catalogue/folder_size.h"

#include "catalogue_fixtures.h"
#if !defined(_WIN32)
#include "../support/unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

using namespace vantrel;
using fixture::TempFolder;
namespace fs = std::filesystem;

namespace {

// Writes size bytes of 'x', so the file's size is exactly size.
void file_of(std::string const& path, std::size_t size)
{
    fixture::write_text(path, std::string(size, 'x'));
}

struct SizeCase {
    char const* what;
    std::string location;
    std::optional<std::uint64_t> size;
};

void expect_sizes(std::span<SizeCase const> cases)
{
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calculate_app_size(c.location), c.size);
    }
}

}

TEST(FolderSize, CalculateAppSize)
{
    TempFolder dir;
    file_of(dir / "App/a", 10);
    file_of(dir / "App/b", 20);
    file_of(dir / "App/sub/c", 5);
    fs::create_directories(dir / "Empty");
    file_of(dir / " Blank/x", 7);

    // App sums 10 + 20 + 5 = 35. The " Blank" folder's 7 bytes are found only because its leading
    // space is kept, and the NUL case must not be cut short to the existing App folder.
    SizeCase const cases[] = {
        { "files and a subfolder", dir / "App", 35 },
        { "empty folder", dir / "Empty", 0 },
        { "blank", "   ", std::nullopt },
        { "empty", "", std::nullopt },
        { "a file", dir / "App/a", std::nullopt },
        { "missing", dir / "Nope", std::nullopt },
        { "leading blank kept in the path", dir.str() + "/ Blank", 7 },
        { "leading blank not trimmed away", " " + (dir / "App"), std::nullopt },
        { "a NUL does not end the path early", dir / "App" + std::string(1, '\0') + "x", std::nullopt },
    };
    expect_sizes(cases);
}

TEST(FolderSize, LinksAreNeitherCountedNorFollowed)
{
    TempFolder dir;
    file_of(dir / "App/a", 10);
    file_of(dir / "Big/huge", 1000);
    file_of(dir / "Linked/own", 1);
    std::error_code error;
    // The error_code overload turns a failure to make links into a skip instead of an exception.
    fs::create_directory_symlink(dir / "Big", dir / "Linked/folder-link", error);
    // Wine makes no symbolic links.
    if (error)
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    fs::create_symlink(dir / "Big/huge", dir / "Linked/file-link");
    fs::create_directory_symlink(dir / "App", dir / "AppLink");

    // Linked holds a 1-byte file plus links to Big's 1000 bytes, yet sums to 1. A root that is
    // itself a link is followed, giving App's 10.
    SizeCase const cases[] = {
        { "links neither counted nor followed", dir / "Linked", 1 },
        { "the location itself may be a link", dir / "AppLink", 10 },
    };
    expect_sizes(cases);
}

// POSIX permission bits, which bind an unprivileged process; Windows guards folders with access lists.
#if !defined(_WIN32)
TEST(FolderSize, UnreadableSubfolderCountsZero)
{
    TempFolder dir;
    file_of(dir / "App/a", 10);
    file_of(dir / "App/locked/b", 20);
    file_of(dir / "App/z/c", 3);
    file_of(dir / "Closed/d", 4);
    // Others may search the root, App/locked allows nothing, and Closed allows search but no
    // listing. Walking App should then give 10 + 3 = 13, with locked's 20 bytes left out.
    fs::permissions(dir.str(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir / "App/locked", fs::perms::none);
    fs::permissions(dir / "Closed", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    // Permissions do not bind the superuser, so the walks run in an unprivileged child.
    EXPECT_EQ(test_files::run_unprivileged([&] { return static_cast<int>(dir_size(dir / "App")); }), 13);
    // A folder that exists but cannot be listed counts as 0, not nullopt.
    EXPECT_EQ(test_files::run_unprivileged([&] { return calculate_app_size(dir / "Closed") == 0u ? 0 : 1; }), 0);
}
#endif

TEST(FolderSize, DeepTreeBeyondOpenFolderLimit)
{
    TempFolder dir;
    // Deeper than the folders the walk keeps open, with files on the way back up.
    std::string path = dir / "d";
    std::uint64_t expected = 0;
    std::vector<std::string> levels;
    // 150 nested levels, each one a folder named n inside the last.
    for (int depth = 0; depth < 150; ++depth) {
        path += "/n";
        levels.push_back(path);
    }
    fs::create_directories(path);
    // Levels 0, 7, …, 147 (22 of them) each get f of i + 1 bytes and side/g of 2 bytes. That gives
    // 1639 + 44 = 1683 in all, some of it met only on the way back up.
    for (std::size_t i = 0; i < levels.size(); i += 7) {
        file_of(levels[i] + "/f", i + 1);
        fs::create_directories(levels[i] + "/side");
        file_of(levels[i] + "/side/g", 2);
        expected += i + 1 + 2;
    }
    EXPECT_EQ(dir_size(dir / "d"), expected);
}
