/*
 * Drives AnalyticsManager through its life on disk. load_analytics opens a store from a path and
 * takes an optional callback for warnings; update changes one record through a callback;
 * analytics_for returns a record or the default; save_analytics writes the whole store back.
 * Nothing is written before the first save. A refused or foreign file is renamed aside under a
 * numbered name at that save, with one warning. Failed saves, read-only files and a store poisoned
 * by a throwing update leave the file as it was and keep the counts in memory, and tests that
 * depend on permissions run unprivileged.
 */
#include "usage/analytics_manager.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"
#include "support/time_limit.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;
using vantrel::test_files::read_file;
using vantrel::test_files::run_within;
using vantrel::test_files::run_unprivileged;
using vantrel::test_files::ScratchFolder;
using vantrel::test_files::write_file;

namespace {

// One call adds a launch, sets the last launch to a fixed second and adds five seconds of
// playtime; on an empty store it yields exactly one_launch.
void count_launch(AnalyticsManager& store, std::string const& key)
{
    store.update(key, [](AppAnalytics& record) {
        ++record.launch_count;
        record.last_launched = UtcTime { 1'800'000'000, 0 };
        record.total_playtime_secs += 5;
    });
}

// The expected saved text after one count_launch. The fixed time prints with no fraction because
// its nanoseconds are zero.
std::string const one_launch = "{\n  \"Editor\": {\n    \"launch_count\": 1,\n    \"last_launched\": \"2027-01-15T08:00:00Z\",\n    \"total_playtime_secs\": 5\n  }\n}";

TEST(UsageStore, MissingFileIsAnEmptyStoreAndNoFileUntilTheFirstSave)
{
    ScratchFolder scratch;
    // The folders above the file do not exist yet, so the first save must create them.
    auto path = scratch / "roaming" / "com.pellucor.vantrel" / "analytics.json";
    auto store = load_analytics(path);
    EXPECT_TRUE(store->records().empty());
    // A key with no record returns a default record instead of failing.
    EXPECT_EQ(analytics_for(*store, "any"), AppAnalytics {});
    EXPECT_FALSE(std::filesystem::exists(path));

    count_launch(*store, "Editor");
    save_analytics(*store);
    EXPECT_EQ(read_file(path), one_launch);
    EXPECT_EQ(load_analytics(path)->records(), store->records());
}

// Records a person could still recover from a file the loader refuses are never saved over: the
// file stays until the first save, which renames it aside first and says so.
TEST(UsageStore, UnreadableFileIsKeptAsideBeforeTheFirstSave)
{
    // The five texts are refused as an array, a record missing its playtime, trailing text,
    // invalid bytes and an empty file. Saving twice checks that the file is moved aside only once
    // and the warning given only once.
    for (std::string text : { "[1,2,3]", "{\"Editor\":{\"launch_count\":1}}", "{} trailing", "\xff\xfe", "" }) {
        SCOPED_TRACE(text);
        ScratchFolder scratch;
        auto path = scratch / "analytics.json";
        write_file(path, text);
        std::vector<std::string> warnings;
        auto store = load_analytics(path, [&](std::string const& message) { warnings.push_back(message); });
        EXPECT_TRUE(store->records().empty());
        EXPECT_EQ(read_file(path), text) << "untouched until a save";
        count_launch(*store, "Editor");
        save_analytics(*store);
        save_analytics(*store);
        EXPECT_EQ(read_file(path), one_launch);
        EXPECT_EQ(read_file(scratch / "analytics.json.unreadable"), text);
        // The single warning names both the original path and the kept copy.
        EXPECT_EQ(warnings, std::vector<std::string> { "Could not read " + path.string() + "; kept it as " + path.string()
                                                       + ".unreadable and saved the usage records anew" });
    }
}

// With .unreadable and .unreadable-2 already taken, the refused file goes to the next free name,
// .unreadable-3, and the earlier copies stay as they were.
TEST(UsageStore, AKeptFileIsNeverReplacedByTheNextOne)
{
    ScratchFolder scratch;
    auto path = scratch / "analytics.json";
    write_file(scratch / "analytics.json.unreadable", "first");
    write_file(scratch / "analytics.json.unreadable-2", "second");
    write_file(path, "third");
    auto store = load_analytics(path);
    count_launch(*store, "Editor");
    save_analytics(*store);
    EXPECT_EQ(read_file(scratch / "analytics.json.unreadable"), "first");
    EXPECT_EQ(read_file(scratch / "analytics.json.unreadable-2"), "second");
    EXPECT_EQ(read_file(scratch / "analytics.json.unreadable-3"), "third");
    EXPECT_EQ(read_file(path), one_launch);
}

TEST(UsageStore, AFileThatCannotBeKeptAsideIsNotSavedOver)
{
    ScratchFolder scratch;
    auto path = scratch / "analytics.json";
    write_file(path, "{broken");
    ::chmod(path.c_str(), 0666);
    ::chmod(scratch.path().c_str(), 0555);
    // A folder without write permission blocks renaming the file aside. The body runs unprivileged
    // because a privileged process is not stopped by permission bits, and it returns codes instead
    // of asserting.
    int outcome = run_unprivileged([&] {
        std::vector<std::string> warnings;
        auto store = load_analytics(path, [&](std::string const& message) { warnings.push_back(message); });
        count_launch(*store, "Editor");
        save_analytics(*store);
        save_analytics(*store);
        // The warning includes the system's error text and appears once over two saves; the file
        // is never replaced.
        if (warnings.size() != 1 || warnings[0] != "Could not read " + path.string() + " nor keep it aside (Permission denied (os error 13)); usage is not saved over it")
            return 1;
        // The launch counted in memory must survive the failed saves.
        return analytics_for(*store, "Editor").launch_count == 1 ? 0 : 2;
    });
    ::chmod(scratch.path().c_str(), 0700);
    EXPECT_EQ(outcome, 0) << "1: not the one warning; 2: the count in memory was lost";
    EXPECT_EQ(read_file(path), "{broken");
}

// What is no store of ours is unreadable without waiting: a pipe, a device, either through a link,
// and a file past the bound, whatever it holds. The first save keeps it aside like any unreadable
// file, saying why, and writes a regular file in its place; a link is kept aside as a link, and
// what it leads to stays where it is.
TEST(UsageStore, WhatIsNoStoreOfOursIsUnreadableAndKeptAside)
{
    namespace fs = std::filesystem;
    struct Case {
        char const* what;
        std::function<bool(fs::path const& path, fs::path const& elsewhere)> make;
        bool through_link;
        fs::file_type kind;
        std::string reason;
    };
    // The link target is the bare filename, relative to the link's own folder, so it resolves
    // inside the scratch folder.
    auto linked = [](fs::path const& path, fs::path const& elsewhere) {
        fs::create_symlink(elsewhere.filename(), path);
        return true;
    };
    Case const cases[] = {
        { "a pipe", [](fs::path const& path, fs::path const&) { return test_files::make_pipe(path); }, false, fs::file_type::fifo,
            "not a regular file" },
        { "a link to a pipe", [&](fs::path const& path, fs::path const& elsewhere) { return test_files::make_pipe(elsewhere) && linked(path, elsewhere); },
            true, fs::file_type::fifo, "not a regular file" },
        { "a link to a device", [&](fs::path const& path, fs::path const& elsewhere) { return test_files::make_null_device(elsewhere) && linked(path, elsewhere); },
            true, fs::file_type::character, "not a regular file" },
        { "a file past the bound",
            [](fs::path const& path, fs::path const&) {
                // Valid records followed by padding go past most_analytics_file_bytes, so the size
                // alone gets the file refused.
                write_file(path, one_launch + std::string(most_analytics_file_bytes, ' '));
                return true;
            },
            false, fs::file_type::regular, "too large: more than 16 MiB" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        auto path = scratch / "analytics.json";
        auto elsewhere = scratch / "usage.elsewhere";
        // make returns false where a pipe or device cannot be created, and that case is skipped.
        if (!c.make(path, elsewhere))
            continue;
        // Opening a pipe for reading can block until a writer appears, so the load runs under a
        // ten-second limit, and a timeout reports -1.
        int outcome = run_within(std::chrono::seconds(10), [&] {
            std::vector<std::string> warnings;
            auto store = load_analytics(path, [&](std::string const& message) { warnings.push_back(message); });
            if (!store->records().empty())
                return 1;
            count_launch(*store, "Editor");
            save_analytics(*store);
            return warnings == std::vector<std::string> { "Could not read " + path.string() + " (" + c.reason + "); kept it as " + path.string()
                                                          + ".unreadable and saved the usage records anew" }
                ? 0
                : 2;
        });
        ASSERT_EQ(outcome, 0) << "-1: the load waited; 1: records read from it; 2: not the one warning";
        // After the save the path is a regular file, not a link and not the old special file.
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
        EXPECT_EQ(read_file(path), one_launch);
        auto aside = scratch / "analytics.json.unreadable";
        // A link is moved aside as the link itself, and following it still reaches the pipe or
        // device.
        EXPECT_EQ(fs::symlink_status(aside).type(), c.through_link ? fs::file_type::symlink : c.kind);
        EXPECT_EQ(fs::status(aside).type(), c.kind);
        if (c.through_link) {
            EXPECT_EQ(fs::symlink_status(elsewhere).type(), c.kind) << "what the link leads to stays in its place";
        }
    }
}

TEST(UsageStore, SaveReplacesTheFileWholeAtTheSamePath)
{
    ScratchFolder scratch;
    auto path = scratch / "analytics.json";
    // The old file is 5002 bytes, longer than what will be saved, and has mode 0640.
    write_file(path, std::string(5000, ' ') + "{}");
    ::chmod(path.c_str(), 0640);
    auto store = load_analytics(path);
    count_launch(*store, "Editor");
    save_analytics(*store);

    EXPECT_EQ(read_file(path), one_launch) << "no bytes of the longer old file are left";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masking with 07777 keeps only the permission and special bits, so this checks that the saved
    // file keeps 0640 rather than taking a default mode.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(scratch.path()))
        names.push_back(entry.path().filename().string());
    // Afterward the folder holds only the saved file, so any temporary file used for the save is
    // gone.
    EXPECT_EQ(names, std::vector<std::string> { "analytics.json" }) << "no temporary file is left behind";
}

// A user who keeps analytics.json elsewhere (a synced folder) links it; saves go to the linked file.
TEST(UsageStore, SaveWritesThroughASymbolicLink)
{
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "synced");
    write_file(scratch / "synced" / "usage.json", "{}");
    auto path = scratch / "analytics.json";
    // The link is relative. The save must write into its target and leave the link in place.
    std::filesystem::create_symlink("synced/usage.json", path);
    auto store = load_analytics(path);
    count_launch(*store, "Editor");
    save_analytics(*store);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_file(scratch / "synced" / "usage.json"), one_launch);
}

TEST(UsageStore, FailedSavesKeepTheCountsInMemory)
{
    ScratchFolder scratch;
    write_file(scratch / "file", "x");
    // A regular file stands where a folder is needed, so creating the parent folders fails and
    // every save fails.
    auto store = load_analytics(scratch / "file" / "sub" / "analytics.json");
    count_launch(*store, "Editor");
    save_analytics(*store);
    count_launch(*store, "Editor");
    save_analytics(*store);
    // Both counts stay in memory even though neither save succeeded, and the file in the way is
    // unchanged.
    EXPECT_EQ(analytics_for(*store, "Editor").launch_count, 2u);
    EXPECT_EQ(read_file(scratch / "file"), "x");
}

TEST(UsageStore, ReadOnlyFileIsLeftAlone)
{
    ScratchFolder scratch;
    auto path = scratch / "analytics.json";
    write_file(path, "{}");
    ::chmod(path.c_str(), 0444);
    // The folder itself is writable: only the file's own permission stops the save.
    ::chmod(scratch.path().c_str(), 0777);
    // The folder is writable, so a save could replace the file by renaming, yet the file's own
    // read-only mode must still leave its content as it was.
    int outcome = run_unprivileged([&] {
        auto store = load_analytics(path);
        count_launch(*store, "Editor");
        save_analytics(*store);
        return analytics_for(*store, "Editor").launch_count == 1 ? 0 : 1;
    });
    ::chmod(scratch.path().c_str(), 0700);
    EXPECT_EQ(outcome, 0) << "the count in memory stays";
    EXPECT_EQ(read_file(path), "{}");
}

TEST(UsageStore, PoisonedStoreAnswersDefaultsAndNeverSaves)
{
    ScratchFolder scratch;
    auto path = scratch / "analytics.json";
    auto store = load_analytics(path);
    count_launch(*store, "Editor");
    save_analytics(*store);

    // An update whose callback throws lets the exception through and poisons the store; the change
    // to 99 made before the throw is not kept.
    EXPECT_THROW(store->update("Editor", [](AppAnalytics& record) {
        record.launch_count = 99;
        throw std::runtime_error("monitor failed");
    }),
        std::runtime_error);
    // From then on lookups return defaults and the record map reads as empty.
    EXPECT_EQ(analytics_for(*store, "Editor"), AppAnalytics {});
    EXPECT_TRUE(store->records().empty());
    // Further updates are refused and return false.
    EXPECT_FALSE(store->update("Editor", [](AppAnalytics& record) { ++record.launch_count; }));
    // Saving a poisoned store writes nothing, so the file still holds the launch saved before the
    // poisoning.
    save_analytics(*store);
    EXPECT_EQ(read_file(path), one_launch);
}

}
