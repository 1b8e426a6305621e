/*
 * Checks platform::write_file_atomically against Linux folders. A save replaces the file at the
 * end of any chain of symbolic links, keeps the links and the old file's permission bits, and
 * leaves no temporary file behind. A link loop fails with ELOOP, and a pipe, device or folder in
 * the file's place is left untouched. Temporaries left by saves of ended processes are removed
 * while others are kept. Each case runs in its own ScratchFolder and compares sorted folder
 * listings.
 */
#include "platform/atomic_file.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;
using vantrel::test_files::read_file;
using vantrel::test_files::ScratchFolder;
using vantrel::test_files::write_file;

namespace {

namespace fs = std::filesystem;

// Sorted so listings compare equal whatever order the directory iterator yields names in.
std::vector<std::string> names_in(fs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended.
pid_t ended_process()
{
    // The child exits at once and is reaped by waitpid, so the returned id names a process that
    // has ended.
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(AtomicFile, WritesThroughSymbolicLinks)
{
    struct Case {
        char const* what;
        std::vector<std::pair<char const*, char const*>> links; // link, what it points to (relative to the scratch folder)
        // False leaves the link dangling, so the save must create the target at the link's end.
        bool target_exists;
    };
    Case const cases[] = {
        { "absolute link", { { "app/analytics.json", "@data/analytics.json" } }, true },
        { "relative link", { { "app/analytics.json", "../data/analytics.json" } }, true },
        { "chain of links", { { "app/analytics.json", "middle.json" }, { "app/middle.json", "../data/analytics.json" } }, true },
        { "link to a missing file", { { "app/analytics.json", "../data/analytics.json" } }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        fs::create_directories(scratch / "app");
        fs::create_directories(scratch / "data");
        auto target = scratch / "data/analytics.json";
        if (c.target_exists) {
            // Longer than the new content, so any tail of the old content left behind would show
            // in the read below.
            write_file(target, "old and longer");
            ::chmod(target.c_str(), 0640);
        }
        for (auto const& [link, to] : c.links) {
            // A leading @ marks a target given as an absolute path inside the scratch folder;
            // anything else is stored as written, relative to the link's own folder.
            std::string pointee = to[0] == '@' ? (scratch / (to + 1)).string() : to;
            fs::create_symlink(pointee, scratch / link);
        }

        ASSERT_TRUE(platform::write_file_atomically(scratch / "app/analytics.json", "new"));
        EXPECT_EQ(read_file(target), "new");
        for (auto const& [link, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(scratch / link)) << link << " stays a link";
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        if (c.target_exists) {
            // The replaced file's permission bits carry over to the new one; a created target has
            // no earlier mode to compare.
            EXPECT_EQ(info.st_mode & 07777, 0640u);
        }
        // Checked in data, the folder where the link chain ends.
        EXPECT_EQ(names_in(scratch / "data"), std::vector<std::string> { "analytics.json" }) << "no temporary file is left";
    }
}

TEST(AtomicFile, LinkLoopIsRefused)
{
    ScratchFolder scratch;
    // Two links that point at each other, so resolving a never reaches a file.
    fs::create_symlink("b", scratch / "a");
    fs::create_symlink("a", scratch / "b");
    auto written = platform::write_file_atomically(scratch / "a", "x");
    ASSERT_FALSE(written);
    // The error carries the errno value of the loop, and afterwards the folder holds only the two
    // links.
    EXPECT_EQ(written.error().code, ELOOP);
    EXPECT_EQ(names_in(scratch.path()), (std::vector<std::string> { "a", "b" }));
}

// A save never puts its file in place of a pipe, a device or a folder, whether it meets one at the
// path or at the end of a link: the thing stays as it was and no temporary file is left.
TEST(AtomicFile, ReplacesNothingButARegularFile)
{
    struct Case {
        char const* what;
        // Returns false when the thing cannot be made, and that case is then skipped rather than
        // failed.
        std::function<bool(fs::path const&)> make;
        fs::file_type kind;
    };
    Case const cases[] = {
        { "a pipe", test_files::make_pipe, fs::file_type::fifo },
        { "a device", test_files::make_null_device, fs::file_type::character },
        { "a folder", [](fs::path const& at) { return fs::create_directory(at); }, fs::file_type::directory },
    };
    for (auto const& c : cases) {
        // Each kind is tried both at the saved path itself and behind a link at that path pointing
        // to another name.
        for (bool through_link : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (through_link ? " at the end of a link" : " at the path"));
            ScratchFolder scratch;
            auto path = scratch / "state.json";
            auto thing = through_link ? scratch / "elsewhere" : path;
            if (!c.make(thing))
                continue;
            if (through_link)
                fs::create_symlink("elsewhere", path);
            // Listing taken before the save, to show that the save neither adds nor removes a
            // name.
            auto names = names_in(scratch.path());
            auto written = platform::write_file_atomically(path, "new");
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().message, "not a regular file");
            // symlink_status does not follow links, so this checks that the thing itself kept its
            // kind.
            EXPECT_EQ(fs::symlink_status(thing).type(), c.kind);
            EXPECT_EQ(names_in(scratch.path()), names) << "no temporary file is left";
        }
    }
}

TEST(AtomicFile, TemporariesOfKilledSavesAreRemoved)
{
    ScratchFolder scratch;
    // An id known to have ended, so temporaries carrying it count as left by a killed save.
    auto ended = std::to_string(ended_process());
    // The test's parent is still running, so its temporaries must be kept.
    auto running = std::to_string(::getppid());
    // Stale names are a dot, the file name, the pid of the ended process, a counter and .tmp.
    std::vector<std::string> const stale { ".hive.reg." + ended + ".0.tmp", ".hive.reg." + ended + ".17.tmp" };
    // Each kept name differs from the stale pattern in one way: a live pid, another file's name, a
    // pid that is not a number, no counter, an extra suffix, or no leading dot.
    std::vector<std::string> const kept {
        ".hive.reg." + running + ".0.tmp", // a save in progress in a running process
        ".hive.reg." + std::to_string(::getpid()) + ".9.tmp",
        ".other.reg." + ended + ".0.tmp", // another file's
        ".hive.reg.x.0.tmp",
        ".hive.reg." + ended + ".tmp",
        ".hive.reg." + ended + ".0.tmp.bak",
        "hive.reg." + ended + ".0.tmp",
    };
    fs::create_directories(scratch / "hives");
    for (auto const& name : stale)
        write_file(scratch / "hives" / name, "partial");
    for (auto const& name : kept)
        write_file(scratch / "hives" / name, "partial");
    // The saved path is a link into hives, so the cleanup must happen in the folder of the link's
    // target, not beside the link.
    fs::create_symlink("hives/hive.reg", scratch / "hive.reg");

    ASSERT_TRUE(platform::write_file_atomically(scratch / "hive.reg", "whole"));
    auto expected = kept;
    expected.push_back("hive.reg");
    std::sort(expected.begin(), expected.end());
    // Only the two stale temporaries are gone; every kept name and the saved file remain.
    EXPECT_EQ(names_in(scratch / "hives"), expected);
    EXPECT_EQ(read_file(scratch / "hives/hive.reg"), "whole");
}

}
