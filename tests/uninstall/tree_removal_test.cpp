#include "uninstall/tree_removal.h"

#include "platform/file_system.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace vantrel;
using platform::OpenFolder;
namespace fs = std::filesystem;

TEST(TreeRemoval, OpeningAResolvedPathRefusesALinkAtAnyStep)
{
    test_files::ScratchFolder scratch;
    fs::create_directories(scratch / "real/sub");
    fs::create_directory_symlink(scratch / "real", scratch / "link");

    EXPECT_TRUE(OpenFolder::open_resolved((scratch / "real/sub").string()));
    EXPECT_TRUE(OpenFolder::open_resolved("/"));
    for (auto const& path : { scratch / "link/sub", scratch / "link", scratch / "real/../real/sub", fs::path("real/sub") }) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(OpenFolder::open_resolved(path.string()));
    }
}

// Folders of the tree are swapped for links to a folder outside it while the removal runs: whatever
// the removal manages, nothing outside is touched.
TEST(TreeRemoval, LinksSwappedInWhileItRunsLeadNowhere)
{
    test_files::ScratchFolder scratch;
    fs::create_directories(scratch / "outside");
    constexpr int folders = 300;
    for (int i = 0; i < folders; ++i)
        test_files::write_file(scratch / "outside" / std::to_string(i), "keep");
    for (int i = 0; i < folders; ++i) {
        fs::create_directories(scratch / "tree" / std::to_string(i) / "inner");
        test_files::write_file(scratch / "tree" / std::to_string(i) / "inner/file", "x");
    }

    auto parent = OpenFolder::open(scratch.path().string());
    ASSERT_TRUE(parent);
    std::atomic<bool> done = false;
    std::atomic<bool> started = false;
    std::thread swapper([&] {
        started = true;
        // Folders of the tree, or folders inside them, become links to the outside.
        for (int i = 0; i < folders && !done; ++i) {
            auto folder = i % 2 ? scratch / "tree" / std::to_string(i) / "inner" : scratch / "tree" / std::to_string(i);
            std::error_code error;
            fs::rename(folder, scratch / ("moved-" + std::to_string(i)), error);
            if (!error)
                fs::create_directory_symlink(scratch / "outside", folder, error);
        }
    });
    while (!started)
        std::this_thread::yield();
    (void)remove_tree(*parent, "tree", {});
    done = true;
    swapper.join();

    for (int i = 0; i < folders; ++i)
        EXPECT_EQ(test_files::read_file(scratch / "outside" / std::to_string(i)), "keep") << i;
}

// A folder is removed by its name here: one renamed into the place of the folder that was emptied
// stays, and the emptied one goes wherever it is.
TEST(TreeRemoval, AnEmptiedFolderGoesOnlyWhileItsNameBearsIt)
{
    test_files::ScratchFolder scratch;
    fs::create_directories(scratch / "emptied");
    fs::create_directories(scratch / "other");
    auto parent = OpenFolder::open(scratch.path().string());
    ASSERT_TRUE(parent);
    auto emptied = parent->open_subfolder("emptied");
    ASSERT_TRUE(emptied);
    auto identity = emptied->identity();
    ASSERT_TRUE(identity);
    fs::rename(scratch / "emptied", scratch / "aside");
    fs::rename(scratch / "other", scratch / "emptied");

    auto removed = parent->remove_empty_subfolder("emptied", *identity);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().message, "another folder was put in its place");
    EXPECT_TRUE(fs::is_directory(scratch / "emptied"));
    EXPECT_TRUE(parent->remove_empty_subfolder("aside", *identity));
    EXPECT_FALSE(fs::exists(scratch / "aside"));
}
