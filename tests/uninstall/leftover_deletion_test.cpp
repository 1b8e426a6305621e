#include "uninstall/leftover_deletion.h"

#include "platform/file_system.h"
#include "private_profile.h"
#include "support/mount_namespace.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

using namespace vantrel;
using test_files::PrivateProfile;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    CommandResult result;
    std::vector<std::string> log;
};

Outcome run(std::vector<std::string> const& paths)
{
    Outcome outcome;
    outcome.result = delete_leftovers(paths, [&](std::string_view level, std::string_view location, std::string_view message) {
        outcome.log.push_back(std::string(level) + "|" + std::string(location) + "|" + std::string(message));
    });
    return outcome;
}

void tree(fs::path const& folder)
{
    fs::create_directories(folder / "sub/deeper");
    test_files::write_file(folder / "a.txt", "a");
    test_files::write_file(folder / "sub/b.txt", "b");
    test_files::write_file(folder / "sub/deeper/c.txt", "c");
}

bool is_there(fs::path const& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

}

TEST(LeftoverDeletion, DeletesFoldersAndFilesBelowEachRoot)
{
    PrivateProfile p;
    tree(p.local() / "Mira");
    test_files::write_file(p.roaming() / "mira.cfg", "x");
    tree(p.documents() / "Mira");
    test_files::write_file(p.local() / "Keep", "");

    auto outcome = run({ p.local() / "Mira", p.roaming() / "mira.cfg", p.documents() / "Mira/" });
    EXPECT_TRUE(outcome.result.success);
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_TRUE(outcome.log.empty());
    EXPECT_FALSE(is_there(p.local() / "Mira"));
    EXPECT_FALSE(is_there(p.roaming() / "mira.cfg"));
    EXPECT_FALSE(is_there(p.documents() / "Mira"));
    EXPECT_TRUE(is_there(p.local() / "Keep"));
    EXPECT_TRUE(is_there(p.documents()));
}

TEST(LeftoverDeletion, RefusesEveryPathThatIsNotBelowARoot)
{
    struct Case {
        char const* what;
        std::string path; // below the scratch folder
        std::string kept; // what must still be there
        std::vector<std::pair<std::string, std::string>> set = {};
    };
    Case const cases[] = {
        { "a root itself", "local", "local/Mira/a.txt" },
        { "a root with a trailing separator", "local/", "local/Mira/a.txt" },
        { "a root written with \".\"", "local/Mira/..", "local/Mira/a.txt" },
        { "outside every root", "outside/keep", "outside/keep/k.txt" },
        { "a sibling whose name only begins with a root's", "localx/Mira", "localx/Mira/a.txt" },
        { "climbing out of a root with \"..\"", "local/Mira/../../outside/keep", "outside/keep/k.txt" },
        { "a link inside a root whose target is outside", "local/out-link", "outside/keep/k.txt" },
        { "a link to a root", "local/roaming-link", "roaming/r.txt" },
        { "a link outside the roots whose target is below one", "outside/in-link", "outside/in-link" },
        { "a folder that differs from a root only in letter case", "LOCAL/Mira", "LOCAL/Mira/a.txt" },
        { "a backslash is part of a name here, not a separator", "local\\Mira", "local\\Mira" },
        { "a root variable unset: its folder is no root", "local/Mira", "local/Mira/a.txt", { { "LOCALAPPDATA", "" } } },
        { "a root variable that is relative: no root", "local/Mira", "local/Mira/a.txt", { { "LOCALAPPDATA", "local" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateProfile p;
        tree(p.local() / "Mira");
        tree(p.scratch() / "localx/Mira");
        tree(p.scratch() / "LOCAL/Mira");
        test_files::write_file(p.scratch() / "local\\Mira", "");
        test_files::write_file(p.roaming() / "r.txt", "");
        fs::create_directories(p.outside() / "keep");
        test_files::write_file(p.outside() / "keep/k.txt", "");
        fs::create_directory_symlink(p.outside() / "keep", p.local() / "out-link");
        fs::create_directory_symlink(p.roaming(), p.local() / "roaming-link");
        fs::create_directory_symlink(p.local() / "Mira", p.outside() / "in-link");
        for (auto const& [name, value] : c.set) {
            if (value.empty())
                p.unset(name);
            else
                p.set(name, value);
        }
        std::string path = p.scratch() / c.path;
        if (c.path.ends_with('/'))
            path += '/';

        auto outcome = run({ path });
        std::string message = "Path is not in a safe directory: " + path;
        EXPECT_FALSE(outcome.result.success);
        EXPECT_EQ(outcome.result.error, message);
        EXPECT_EQ(outcome.log, std::vector<std::string> { "WARNING|delete_leftovers|" + message });
        EXPECT_TRUE(is_there(p.scratch() / c.kept));
    }
}

// A user's variables can put one root below another: a root is never deleted as a path below
// another, nor is a folder that holds one.
TEST(LeftoverDeletion, RefusesARootBelowAnotherAndWhatHoldsOne)
{
    struct Case {
        char const* what;
        std::string variable; // set to a folder below the scratch folder
        std::string value;
        std::string path; // below the scratch folder
    };
    Case const cases[] = {
        { "the roaming root below the local one", "APPDATA", "local/Roaming", "local/Roaming" },
        { "the same with a trailing separator", "APPDATA", "local/Roaming", "local/Roaming/" },
        { "the same in other letters", "APPDATA", "local/Roaming", "local/ROAMING" },
        { "a folder holding the roaming root", "APPDATA", "local/Mira/sub/Roaming", "local/Mira" },
        { "a folder holding the documents root", "USERPROFILE", "roaming/Profile", "roaming/Profile" },
        { "a link to a folder holding a root", "APPDATA", "local/Mira/sub/Roaming", "local/mira-link" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateProfile p;
        tree(p.local() / "Mira");
        fs::create_directories(p.scratch() / c.value / "Documents");
        test_files::write_file(p.scratch() / c.value / "kept.txt", "");
        fs::create_directory_symlink(p.local() / "Mira", p.local() / "mira-link");
        p.set(c.variable, p.scratch() / c.value);
        std::string path = p.scratch() / c.path;

        auto outcome = run({ path });
        std::string message = "Path is not in a safe directory: " + path;
        EXPECT_FALSE(outcome.result.success);
        EXPECT_EQ(outcome.result.error, message);
        EXPECT_EQ(outcome.log, std::vector<std::string> { "WARNING|delete_leftovers|" + message });
        EXPECT_TRUE(is_there(p.scratch() / c.value / "kept.txt"));
    }
    // Below the inner root, and beside it below the outer one, deletion goes on as before.
    PrivateProfile p;
    p.set("APPDATA", p.local() / "Roaming");
    tree(p.local() / "Roaming/Mira");
    tree(p.local() / "Mira");
    auto outcome = run({ p.local() / "Roaming/Mira", p.local() / "Mira" });
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_FALSE(is_there(p.local() / "Roaming/Mira"));
    EXPECT_FALSE(is_there(p.local() / "Mira"));
    EXPECT_TRUE(is_there(p.local() / "Roaming"));
}

// What is mounted in a leftover tree shows what lies elsewhere, even when it is a folder of the same
// file system: it is never entered, and it stays.
TEST(LeftoverDeletion, NeverEntersWhatIsMountedInTheTree)
{
    struct Case {
        char const* what;
        std::string path; // below the local root
        std::string source; // below the outside folder, mounted at `target`
        std::string target; // below the local root
        std::string error; // "{}" is the path
        std::string gone = {}; // below the local root: removed all the same
    };
    std::string const busy = "Failed to delete directory {}: Device or resource busy (os error 16)";
    Case const cases[] = {
        { "a folder mounted inside the tree", "Mira", "keep", "Mira/sub/mnt", busy, "Mira/sub/deeper/c.txt" },
        { "a file mounted inside the tree", "Mira", "keep/a.txt", "Mira/a.txt", busy, "Mira/sub/deeper/c.txt" },
        { "a folder mounted at the leftover itself", "Mira", "keep", "Mira", busy },
        { "a folder mounted on the way to the leftover", "Acme/Mira", "keep", "Acme", "Path is not in a safe directory: {}" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateProfile p;
        tree(p.local() / "Mira");
        fs::create_directories(p.local() / "Mira/sub/mnt");
        fs::create_directories(p.local() / "Acme");
        tree(p.outside() / "keep");
        tree(p.outside() / "keep/Mira");
        std::string path = p.local() / c.path;
        fs::path result_file = p.scratch() / "result";

        auto ran = test_files::run_in_mount_namespace([&] {
            if (!test_files::bind_mount(p.outside() / c.source, p.local() / c.target))
                return 3;
            auto outcome = run({ path });
            test_files::write_file(result_file, std::to_string(outcome.result.success) + " " + outcome.result.error.value_or("(none)"));
            return 0;
        });
        if (ran.skipped)
            GTEST_SKIP() << *ran.skipped;
        ASSERT_EQ(ran.status, 0);

        std::string error = c.error;
        error.replace(error.find("{}"), 2, path);
        EXPECT_EQ(test_files::read_file(result_file), "0 " + error);
        for (auto const& kept : { "a.txt", "sub/b.txt", "sub/deeper/c.txt", "Mira/a.txt", "Mira/sub/deeper/c.txt" })
            EXPECT_TRUE(is_there(p.outside() / "keep" / kept)) << kept;
        EXPECT_TRUE(is_there(p.local() / c.target));
        if (!c.gone.empty()) {
            EXPECT_FALSE(is_there(p.local() / c.gone));
        }
    }
}

namespace {

// What became of a deletion run in a mount namespace: "success error".
struct MountedRun {
    std::optional<std::string> skipped; // why no mount namespace could be made
    std::string answer;
};

// Deletes the paths in a mount namespace once `mount` has made its mounts there.
MountedRun run_mounted(PrivateProfile const& p, std::function<bool()> const& mount, std::vector<std::string> const& paths)
{
    fs::path answer_file = p.scratch() / "answer";
    auto ran = test_files::run_in_mount_namespace([&] {
        if (!mount())
            return 3;
        auto outcome = run(paths);
        test_files::write_file(answer_file, std::to_string(outcome.result.success) + " " + outcome.result.error.value_or("(none)"));
        return 0;
    });
    if (ran.skipped)
        return { ran.skipped };
    if (ran.status != 0)
        return { std::nullopt, "the deletion ended with status " + std::to_string(ran.status) };
    return { std::nullopt, test_files::read_file(answer_file) };
}

// The same where the local root is mounted at "alias" of the scratch folder as well, so that one
// folder has two paths.
MountedRun run_with_local_root_aliased(PrivateProfile const& p, std::vector<std::string> const& paths)
{
    fs::create_directories(p.scratch() / "alias");
    return run_mounted(p, [&] { return test_files::bind_mount(p.local(), p.scratch() / "alias"); }, paths);
}

}

// A root is known by what it is, not by the path that names it: a mount shows one folder at two
// places, and the variables may name a root through either.
TEST(LeftoverDeletion, KnowsARootReachedThroughAMount)
{
    struct Case {
        char const* what;
        std::string variable;
        std::string value; // below the alias, where the local root is mounted
        std::string path; // below the local root
    };
    Case const cases[] = {
        { "the roaming root", "APPDATA", "Roaming", "Roaming" },
        { "a folder holding the roaming root", "APPDATA", "Mira/sub/Roaming", "Mira" },
        { "a folder holding the documents root", "USERPROFILE", "Profile", "Profile" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateProfile p;
        tree(p.local() / "Mira");
        fs::create_directories(p.local() / c.value / "Documents");
        test_files::write_file(p.local() / c.value / "kept.txt", "");
        p.set(c.variable, p.scratch() / "alias" / c.value);
        std::string path = p.local() / c.path;

        auto ran = run_with_local_root_aliased(p, { path });
        if (ran.skipped)
            GTEST_SKIP() << *ran.skipped;
        EXPECT_EQ(ran.answer, "0 Path is not in a safe directory: " + path);
        EXPECT_TRUE(is_there(p.local() / c.value / "kept.txt"));
    }
    // Below the root, by either path, deletion goes on.
    PrivateProfile p;
    tree(p.local() / "Roaming/Mira");
    tree(p.local() / "Roaming/Other");
    p.set("APPDATA", p.scratch() / "alias/Roaming");
    auto ran = run_with_local_root_aliased(p, { p.local() / "Roaming/Mira", p.scratch() / "alias/Roaming/Other" });
    EXPECT_EQ(ran.answer, "1 (none)");
    EXPECT_FALSE(is_there(p.local() / "Roaming/Mira"));
    EXPECT_FALSE(is_there(p.local() / "Roaming/Other"));
    EXPECT_TRUE(is_there(p.local() / "Roaming"));
}

// A root mounted elsewhere from a folder inside the leftover is met by the removal itself, which
// climbs no path: it ends there, and the root keeps everything.
TEST(LeftoverDeletion, NeverRemovesARootMountedFromInsideTheLeftover)
{
    struct Case {
        char const* what;
        std::string variable;
        std::string source; // below the leftover, mounted at scratch/mnt
        std::string root; // the root's folder below the leftover
    };
    Case const cases[] = {
        { "the roaming root", "APPDATA", "sub/roam", "sub/roam" },
        { "the documents root", "USERPROFILE", "prof", "prof/Documents" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateProfile p;
        fs::path leftover = p.local() / "Mira";
        tree(leftover);
        tree(leftover / c.root);
        fs::create_directories(p.scratch() / "mnt");
        p.set(c.variable, p.scratch() / "mnt");

        auto ran = run_mounted(p, [&] { return test_files::bind_mount(leftover / c.source, p.scratch() / "mnt"); }, { leftover });
        if (ran.skipped)
            GTEST_SKIP() << *ran.skipped;
        EXPECT_EQ(ran.answer, "0 Failed to delete directory " + leftover.string() + ": it holds a safe directory");
        for (auto const& kept : { "a.txt", "sub/b.txt", "sub/deeper/c.txt" })
            EXPECT_TRUE(is_there(leftover / c.root / kept)) << kept;
    }
}

// A root that is a file system mounted inside another root: what lies below it is its own.
TEST(LeftoverDeletion, ARootMountedInsideAnotherHoldsWhatIsBelowIt)
{
    PrivateProfile p;
    fs::path roaming = p.local() / "roam";
    fs::create_directories(roaming);
    p.set("APPDATA", roaming);
    auto ran = run_mounted(p,
        [&] {
            if (!test_files::mount_memory_file_system(roaming))
                return false;
            tree(roaming / "Mira");
            return true;
        },
        { roaming / "Mira", roaming });
    if (ran.skipped)
        GTEST_SKIP() << *ran.skipped;
    EXPECT_EQ(ran.answer, "1 Path is not in a safe directory: " + roaming.string());
}

// Folders are renamed while the deletion runs, so that a folder holding a root takes the leftover's
// place: the root (mounted elsewhere too, so that its path stays) is never emptied.
TEST(LeftoverDeletion, ARootRenamedIntoTheLeftoverWhileItRunsStays)
{
    PrivateProfile p;
    fs::create_directories(p.scratch() / "mnt");
    p.set("APPDATA", p.scratch() / "mnt");
    fs::path leftover = p.local() / "Mira";
    fs::path holder = p.local() / "Holder";
    constexpr int tries = 200;
    fs::path lost_file = p.scratch() / "lost";
    auto ran = test_files::run_in_mount_namespace([&] {
        int lost = 0;
        bool mounted = false;
        for (int attempt = 0; attempt < tries; ++attempt) {
            fs::remove_all(leftover);
            fs::remove_all(p.local() / "aside");
            for (int i = 0; i < 8; ++i)
                tree(leftover / std::to_string(i));
            if (!mounted) {
                // Mounted anew only once a try has lost the root's folder: a mount takes long.
                fs::remove_all(holder);
                tree(holder / "roam");
                ::umount2((p.scratch() / "mnt").c_str(), MNT_DETACH);
                if (!test_files::bind_mount(holder / "roam", p.scratch() / "mnt"))
                    return 3;
                mounted = true;
            }
            std::atomic<bool> started = false;
            std::thread swapper([&] {
                started = true;
                // Spread over the deletion's start, where the path is judged and then opened.
                for (int spin = attempt * 7 % 400; spin > 0; --spin)
                    std::this_thread::yield();
                std::error_code error;
                fs::rename(leftover, p.local() / "aside", error);
                if (!error)
                    fs::rename(holder, leftover, error);
            });
            while (!started)
                std::this_thread::yield();
            (void)run({ leftover });
            swapper.join();
            if (!is_there(p.scratch() / "mnt/sub/deeper/c.txt")) {
                ++lost;
                mounted = false;
            }
            // Whichever name the holder ended at, it becomes the holder again.
            std::error_code error;
            if (!is_there(holder))
                fs::rename(leftover, holder, error);
        }
        test_files::write_file(lost_file, std::to_string(lost));
        return 0;
    });
    if (ran.skipped)
        GTEST_SKIP() << *ran.skipped;
    ASSERT_EQ(ran.status, 0);
    EXPECT_EQ(test_files::read_file(lost_file), "0") << "tries in which the root lost its files, of " << tries;
}

TEST(LeftoverDeletion, PathsThatNameNothingAreSkippedSilently)
{
    PrivateProfile p;
    tree(p.local() / "Mira");
    std::string too_long = p.local() / "Mira";
    while (too_long.size() < 5000)
        too_long += "/.";

    std::vector<std::string> const paths = {
        p.local() / "Gone",
        // Here letter case makes another name, and no such folder exists.
        p.local() / "MIRA",
        p.local().string() + "/Mira" + std::string(1, '\0') + "/../..",
        too_long,
    };
    auto outcome = run(paths);
    EXPECT_TRUE(outcome.result.success);
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_TRUE(outcome.log.empty());
    EXPECT_TRUE(is_there(p.local() / "Mira/a.txt"));
}

TEST(LeftoverDeletion, LinksAreRemovedAndNeverFollowed)
{
    PrivateProfile p;
    tree(p.outside() / "keep");
    tree(p.local() / "Real");
    tree(p.local() / "Mira");
    fs::create_directory_symlink(p.outside() / "keep", p.local() / "Mira/sub/folder-link");
    fs::create_symlink(p.outside() / "keep/a.txt", p.local() / "Mira/file-link");
    fs::create_symlink(p.outside() / "nowhere", p.local() / "Mira/dangling");
    fs::create_directory_symlink(p.local() / "Real", p.local() / "real-link");
    fs::create_symlink(p.local() / "Real/a.txt", p.local() / "file-link");

    auto outcome = run({ p.local() / "Mira", p.local() / "real-link", p.local() / "file-link" });
    EXPECT_TRUE(outcome.result.success);
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_FALSE(is_there(p.local() / "Mira"));
    EXPECT_FALSE(is_there(p.local() / "real-link"));
    EXPECT_FALSE(is_there(p.local() / "file-link"));
    EXPECT_TRUE(is_there(p.outside() / "keep/sub/deeper/c.txt"));
    EXPECT_TRUE(is_there(p.local() / "Real/a.txt"));
}

TEST(LeftoverDeletion, RootsThemselvesReachedThroughLinks)
{
    PrivateProfile p;
    tree(p.local() / "Mira");
    tree(p.local() / "Other");
    fs::create_directory_symlink(p.local(), p.scratch() / "local-link");
    p.set("LOCALAPPDATA", p.scratch() / "local-link");
    // Two variables naming one folder change nothing.
    p.set("APPDATA", p.scratch() / "local-link");

    auto outcome = run({ p.scratch() / "local-link/Mira", p.local() / "Other" });
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_FALSE(is_there(p.local() / "Mira"));
    EXPECT_FALSE(is_there(p.local() / "Other"));
    EXPECT_TRUE(is_there(p.scratch() / "local-link"));
}

TEST(LeftoverDeletion, UpperCaseRootPartIsAccepted)
{
    PrivateProfile p;
    tree(p.local() / "Mira");
    // The root written in capitals names no folder here, yet the test ignores letter case: the
    // path is accepted and, naming nothing, skipped.
    std::string upper = p.local().string();
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto outcome = run({ upper + "/Mira" });
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_TRUE(outcome.result.success);
}

TEST(LeftoverDeletion, NameThatIsNotUtf8)
{
    PrivateProfile p;
    tree(p.local() / "Mira\xff");
    auto outcome = run({ p.local() / "Mira\xff" });
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_FALSE(is_there(p.local() / "Mira\xff"));
}

TEST(LeftoverDeletion, TreeDeeperThanAPathCanBeLong)
{
    PrivateProfile p;
    fs::create_directories(p.local() / "Mira");
    // Built relative to open folders, since no path can name its bottom.
    int fd = ::open((p.local() / "Mira").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    std::string const name(40, 'd');
    for (int level = 0; level < 200; ++level) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        int file = ::openat(fd, "f", O_WRONLY | O_CREAT, 0644);
        ::close(file);
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    ::close(fd);

    auto outcome = run({ p.local() / "Mira" });
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_FALSE(is_there(p.local() / "Mira"));
}

// A root whose path is longer than the system resolves is still known by what it is: it is never
// deleted, nor is what holds it; yet being unresolved, it has nothing below it to delete.
TEST(LeftoverDeletion, KnowsARootTooLongToResolve)
{
    PrivateProfile p;
    fs::create_directories(p.local() / "Deep");
    // Built relative to open folders; a link halfway keeps the variable's own text short.
    std::string const name(40, 'd');
    std::string halfway = p.local() / "Deep";
    std::string rest;
    int fd = ::open((p.local() / "Deep").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < 120; ++level) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
        (level < 60 ? halfway : rest) += "/" + name;
    }
    ASSERT_EQ(::mkdirat(fd, "Roaming", 0755), 0);
    ::close(fd);
    fs::create_directory_symlink(halfway, p.scratch() / "hop");
    std::string roaming = (p.scratch() / "hop").string() + rest + "/Roaming";
    ASSERT_TRUE(fs::is_directory(roaming));
    ASSERT_FALSE(platform::resolve_path(roaming));
    fs::create_directories(roaming + "/Mira");
    test_files::write_file(roaming + "/kept.txt", "");
    p.set("APPDATA", roaming);

    for (std::string const& path : { (p.local() / "Deep").string(), halfway, roaming + "/Mira" }) {
        SCOPED_TRACE(path.substr(0, 200));
        auto outcome = run({ path });
        EXPECT_FALSE(outcome.result.success);
        EXPECT_EQ(outcome.result.error, "Path is not in a safe directory: " + path);
        EXPECT_TRUE(is_there(roaming + "/Mira"));
        EXPECT_TRUE(is_there(roaming + "/kept.txt"));
    }

    // Once no root lies in it, the tree goes like any other.
    p.set("APPDATA", p.roaming());
    auto outcome = run({ p.local() / "Deep" });
    EXPECT_EQ(outcome.result.error, std::nullopt);
    EXPECT_FALSE(is_there(p.local() / "Deep"));
}

// A root that names no folder is taken as it stands: its text still keeps what would hold it, and a
// path below it names nothing and is skipped.
TEST(LeftoverDeletion, ARootThatNamesNoFolderStillGuardsItsPlace)
{
    PrivateProfile p;
    tree(p.local() / "Mira");
    p.set("APPDATA", p.local() / "Mira/Roaming");
    fs::remove_all(p.documents());
    std::string holder = p.local() / "Mira";

    auto outcome = run({ holder });
    EXPECT_FALSE(outcome.result.success);
    EXPECT_EQ(outcome.result.error, "Path is not in a safe directory: " + holder);
    EXPECT_EQ(outcome.log.size(), 1u);
    EXPECT_TRUE(is_there(p.local() / "Mira/a.txt"));

    auto below = run({ p.documents() / "Mira", p.local() / "Mira/Roaming/Mira" });
    EXPECT_TRUE(below.result.success);
    EXPECT_EQ(below.result.error, std::nullopt);
    EXPECT_TRUE(below.log.empty());
}

TEST(LeftoverDeletion, AnswerRules)
{
    PrivateProfile p;
    tree(p.local() / "Mira");
    std::string outside = p.outside() / "x";
    std::string refusal = "Path is not in a safe directory: " + outside;

    auto none = run({});
    EXPECT_TRUE(none.result.success);
    EXPECT_EQ(none.result.error, std::nullopt);

    auto partly = run({ outside, p.local() / "Mira" });
    EXPECT_TRUE(partly.result.success);
    EXPECT_EQ(partly.result.error, refusal);

    auto neither = run({ outside, p.scratch().string(), outside });
    EXPECT_FALSE(neither.result.success);
    EXPECT_EQ(neither.result.error, refusal + "; Path is not in a safe directory: " + p.scratch().string() + "; " + refusal);
    EXPECT_EQ(neither.log.size(), 3u);
}

// Permissions do not bind the superuser: these run as an unprivileged user when the tests run as root.
TEST(LeftoverDeletion, ReadOnlyEntriesAreRemovedAndWhatCannotBeStays)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make what an unprivileged user cannot remove";
    PrivateProfile p;
    fs::permissions(p.scratch(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(p.local(), fs::perms::all);
    // Made by the superuser, so that the unprivileged user cannot remove what is in it.
    tree(p.local() / "Locked");
    tree(p.local() / "Mixed/held");
    test_files::write_file(p.local() / "Mixed/own.txt", "");
    for (auto const& folder : { p.local() / "Mixed" })
        fs::permissions(folder, fs::perms::all);
    std::string result_file = p.scratch() / "result";
    test_files::write_file(result_file, "");
    fs::permissions(result_file, fs::perms::all);

    int status = test_files::run_unprivileged([&] {
        tree(p.local() / "ReadOnly");
        fs::permissions(p.local() / "ReadOnly/a.txt", fs::perms::owner_read);
        fs::permissions(p.local() / "ReadOnly/sub/deeper", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(p.local() / "ReadOnly/sub", fs::perms::owner_read | fs::perms::owner_exec);
        test_files::write_file(p.local() / "Mixed/mine.txt", "");
        auto outcome = run({ p.local() / "Mixed", p.local() / "ReadOnly", p.local() / "Locked/a.txt" });
        test_files::write_file(result_file, std::to_string(outcome.result.success) + "\n" + outcome.result.error.value_or("(none)"));
        return 0;
    });
    ASSERT_EQ(status, 0);

    std::string denied = "Permission denied (os error 13)";
    EXPECT_EQ(test_files::read_file(result_file),
        "1\nFailed to delete directory " + (p.local() / "Mixed").string() + ": " + denied + "; Failed to delete file "
            + (p.local() / "Locked/a.txt").string() + ": " + denied);
    EXPECT_FALSE(is_there(p.local() / "ReadOnly"));
    EXPECT_FALSE(is_there(p.local() / "Mixed/mine.txt"));
    EXPECT_TRUE(is_there(p.local() / "Mixed/held/sub/b.txt"));
    EXPECT_TRUE(is_there(p.local() / "Locked/a.txt"));
}

namespace {

// The scratch folder is the superuser's: let an unprivileged user make its own leftovers below the
// local root.
void open_local_root_to_everyone(PrivateProfile const& p)
{
    fs::permissions(p.scratch(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(p.local(), fs::perms::all);
}

fs::perms mode_of(fs::path const& path)
{
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

}

// Folders of the user's own that the user may not list, search or change: the whole tree goes.
TEST(LeftoverDeletion, OwnFoldersTheOwnerMayNotReadAreRemoved)
{
    PrivateProfile p;
    open_local_root_to_everyone(p);
    std::string result_file = p.scratch() / "result";
    test_files::write_file(result_file, "");
    fs::permissions(result_file, fs::perms::all);

    int status = test_files::run_unprivileged([&] {
        fs::perms const modes[] = { fs::perms::none, fs::perms::owner_exec, fs::perms::owner_write,
            fs::perms::owner_write | fs::perms::owner_exec };
        for (auto mode : modes) {
            fs::path folder = p.local() / "Mira" / std::to_string(static_cast<int>(mode));
            tree(folder);
            fs::permissions(folder / "sub", mode);
            fs::permissions(folder, mode);
        }
        // One inside another, and the leftover itself.
        tree(p.local() / "Mira/chain/inner");
        fs::permissions(p.local() / "Mira/chain/inner", fs::perms::none);
        fs::permissions(p.local() / "Mira/chain", fs::perms::owner_write);
        tree(p.local() / "Bare");
        fs::permissions(p.local() / "Bare", fs::perms::none);

        auto outcome = run({ p.local() / "Mira", p.local() / "Bare" });
        test_files::write_file(result_file, std::to_string(outcome.result.success) + " " + outcome.result.error.value_or("(none)"));
        return 0;
    });
    ASSERT_EQ(status, 0);

    EXPECT_EQ(test_files::read_file(result_file), "1 (none)");
    EXPECT_FALSE(is_there(p.local() / "Mira"));
    EXPECT_FALSE(is_there(p.local() / "Bare"));
}

// A root its owner may not list or search is a root all the same: neither it nor what holds it goes,
// also when the root is mounted elsewhere from inside the leftover.
TEST(LeftoverDeletion, ARootItsOwnerCannotOpenStaysARoot)
{
    fs::perms const modes[] = { fs::perms::none, fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_write | fs::perms::owner_exec };
    for (bool mounted : { false, true }) {
        for (auto mode : modes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (mounted ? " mounted" : ""));
            PrivateProfile p;
            open_local_root_to_everyone(p);
            fs::path leftover = p.local() / "Mira";
            fs::path roaming = leftover / "roam";
            fs::path mount_point = p.scratch() / "mnt";
            fs::create_directories(mount_point);
            p.set("APPDATA", mounted ? mount_point : roaming);
            std::string result_file = p.scratch() / "result";
            test_files::write_file(result_file, "");
            fs::permissions(result_file, fs::perms::all);

            auto made = test_files::run_unprivileged([&] {
                tree(leftover);
                tree(roaming);
                fs::permissions(roaming, mode);
                return 0;
            });
            ASSERT_EQ(made, 0);
            auto deleted = [&] {
                return test_files::run_unprivileged([&] {
                    auto outcome = run({ leftover });
                    test_files::write_file(result_file, std::to_string(outcome.result.success) + " " + outcome.result.error.value_or("(none)"));
                    return 0;
                });
            };
            if (mounted) {
                auto ran = test_files::run_in_mount_namespace([&] { return test_files::bind_mount(roaming, mount_point) ? deleted() : 3; });
                if (ran.skipped)
                    GTEST_SKIP() << *ran.skipped;
                ASSERT_EQ(ran.status, 0);
            } else {
                ASSERT_EQ(deleted(), 0);
            }

            EXPECT_EQ(test_files::read_file(result_file),
                mounted ? "0 Failed to delete directory " + leftover.string() + ": it holds a safe directory"
                        : "0 Path is not in a safe directory: " + leftover.string());
            std::error_code error;
            fs::permissions(roaming, fs::perms::owner_all, error);
            EXPECT_TRUE(is_there(roaming / "sub/deeper/c.txt"));
            if (!mounted)
                EXPECT_TRUE(is_there(leftover / "a.txt"));
        }
    }
}

// A removal that fails all the same puts back the permissions it changed on the way.
TEST(LeftoverDeletion, WidenedFoldersThatStayGetTheirPermissionsBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can put into a user's folder what the user cannot remove";
    PrivateProfile p;
    open_local_root_to_everyone(p);
    uid_t const nobody = 65534;
    tree(p.local() / "Mira/Locked/held");
    tree(p.local() / "Mira/Open");
    for (auto const& folder : { "Mira", "Mira/Locked", "Mira/Open", "Mira/Open/sub", "Mira/Open/sub/deeper", "Mira/Open/a.txt",
             "Mira/Open/sub/b.txt", "Mira/Open/sub/deeper/c.txt" })
        ASSERT_EQ(::chown((p.local() / folder).c_str(), nobody, nobody), 0) << folder;
    fs::permissions(p.local() / "Mira/Open", fs::perms::none);
    fs::permissions(p.local() / "Mira/Locked", fs::perms::owner_write | fs::perms::owner_exec);
    fs::permissions(p.local() / "Mira", fs::perms::owner_read | fs::perms::owner_exec);
    std::string result_file = p.scratch() / "result";
    test_files::write_file(result_file, "");
    fs::permissions(result_file, fs::perms::all);

    int status = test_files::run_unprivileged([&] {
        auto outcome = run({ p.local() / "Mira" });
        test_files::write_file(result_file, std::to_string(outcome.result.success) + " " + outcome.result.error.value_or("(none)"));
        return 0;
    });
    ASSERT_EQ(status, 0);

    EXPECT_EQ(test_files::read_file(result_file),
        "0 Failed to delete directory " + (p.local() / "Mira").string() + ": Permission denied (os error 13)");
    EXPECT_FALSE(is_there(p.local() / "Mira/Open"));
    EXPECT_TRUE(is_there(p.local() / "Mira/Locked/held/sub/deeper/c.txt"));
    EXPECT_EQ(mode_of(p.local() / "Mira"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(mode_of(p.local() / "Mira/Locked"), fs::perms::owner_write | fs::perms::owner_exec);
    EXPECT_EQ(mode_of(p.local() / "Mira/Locked/held"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
}
