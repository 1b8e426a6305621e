/*
 * Tests AppLog: writes before init are dropped, init fixes one file path and appends a session
 * banner, and each write adds one timestamped line. Other tests check that a deleted folder is
 * made again, that unusable or non-regular paths are refused without hanging, that a bare name
 * follows the working folder, that lines from several threads stay whole, and that local_timestamp
 * follows TZ.
 */
#include "log/app_log.h"
#include "platform/linux/registry_store.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"
#include "support/time_limit.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace vantrel;
using vantrel::test_files::read_file;
using vantrel::test_files::ScratchFolder;

namespace {

// System sources whose OS version, text lookup and memory answers are all empty and whose registry
// folder the test never fills, so the banner fields come out as the fixed Unknown texts.
struct FixedSources {
    explicit FixedSources(std::filesystem::path const& registry_folder) : registry(registry_folder) { }

    SystemSources sources()
    {
        return SystemSources {
            &registry,
            [] { return std::optional<platform::OsVersion> {}; },
            [](std::string_view) { return std::optional<std::string> {}; },
            [] { return std::optional<platform::MemoryStatus> {}; },
        };
    }

    platform::RegistryStore registry;
};

// The banner begins with a blank line and sits between two rules of fifty =; its texts must match
// byte for byte.
std::string const banner_pattern = "\n={50}\n=== APPLICATION DIAGNOSTIC SESSION STARTED ===\n"
                                   "Timestamp: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\n"
                                   "OS Info:   Windows \\(Unknown Version\\)\n"
                                   "CPU Info:  x86_64 Architecture, Unknown Cores, Desc: Unknown\n"
                                   "RAM Info:  Unknown\n"
                                   "Identity:  User: Unknown, Computer: Unknown\n"
                                   "={50}\n\n";
// Each log line starts with a bracketed local timestamp to the millisecond and a blank, then
// [level] [where]: message.
std::string const line_pattern = "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] ";

TEST(AppLog, DropsWritesUntilThePathIsFixed)
{
    ScratchFolder scratch;
    FixedSources fixed(scratch / "registry");
    AppLog log;
    // No path is set yet, so this line is lost and the file holds only what comes after init.
    log.write("ERROR", "early", "lost");
    auto file = scratch / "local" / "com.pellucor.vantrel" / "logs" / "app.log";
    log.init(file, fixed.sources());
    log.write("ERROR", "open_log_folder", "Could not resolve app log directory");
    log.write("", "", "");

    auto text = read_file(file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\n');
    EXPECT_TRUE(std::regex_match(text, std::regex(banner_pattern + line_pattern + "\\[ERROR\\] \\[open_log_folder\\]: Could not resolve app log directory\n" + line_pattern + "\\[\\] \\[\\]: \n")))
        << text;
}

TEST(AppLog, LaterStartsAppendToTheFirstPath)
{
    ScratchFolder scratch;
    FixedSources fixed(scratch / "registry");
    AppLog log;
    log.init(scratch / "first" / "app.log", fixed.sources());
    log.write("WARNING", "a", "one");
    // The second init keeps the first path: it adds a fresh banner there and never makes the
    // second folder.
    log.init(scratch / "second" / "app.log", fixed.sources());

    auto text = read_file(scratch / "first" / "app.log");
    EXPECT_TRUE(std::regex_match(text, std::regex(banner_pattern + line_pattern + "\\[WARNING\\] \\[a\\]: one\n" + banner_pattern))) << text;
    EXPECT_FALSE(std::filesystem::exists(scratch / "second"));
}

TEST(AppLog, RecreatesADeletedFolderAndDropsWhatCannotBeWritten)
{
    ScratchFolder scratch;
    FixedSources fixed(scratch / "registry");
    AppLog log;
    auto folder = scratch / "logs";
    log.init(folder / "app.log", fixed.sources());
    // With the folder gone the next write makes it again; the new file holds only that line, since
    // the banner went with the old file.
    std::filesystem::remove_all(folder);
    log.write("ERROR", "x", "after");
    EXPECT_TRUE(std::regex_match(read_file(folder / "app.log"), std::regex(line_pattern + "\\[ERROR\\] \\[x\\]: after\n")));

    AppLog blocked;
    test_files::write_file(scratch / "file", "not a folder");
    // A path below a regular file cannot be made: append reports failure, write drops its line
    // without throwing, and the blocking file stays as it was.
    blocked.init(scratch / "file" / "logs" / "app.log", fixed.sources());
    EXPECT_FALSE(blocked.append("x\n"));
    blocked.write("ERROR", "x", "dropped without a fault");
    EXPECT_EQ(read_file(scratch / "file"), "not a folder");
}

// Only a regular file is appended to. A pipe waits for a reader at the open, and one whose reader
// reads nothing waits at the write; a device is no log. None holds an append up, nor is written.
TEST(AppLog, AppendsOnlyToARegularFile)
{
    namespace fs = std::filesystem;
    // Read end of the second pipe case, kept so it can be closed after that case.
    int reader = -1;
    struct Case {
        char const* what;
        std::function<bool(fs::path const&)> make;
        fs::file_type kind;
    };
    Case const cases[] = {
        { "a pipe without a reader", test_files::make_pipe, fs::file_type::fifo },
        { "a pipe whose reader reads nothing", [&](fs::path const& file) { return (reader = test_files::make_full_pipe(file)) >= 0; },
            fs::file_type::fifo },
        { "a link to /dev/null", [](fs::path const& file) { fs::create_symlink("/dev/null", file); return true; }, fs::file_type::character },
        { "a device", test_files::make_null_device, fs::file_type::character },
        { "a folder", [](fs::path const& file) { return fs::create_directory(file); }, fs::file_type::directory },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        FixedSources fixed(scratch / "registry");
        auto file = scratch / "app.log";
        if (!c.make(file))
            continue;
        // run_within gives -1 when the body outlasts ten seconds, so a blocking open or write
        // shows as -1 instead of hanging; 0 means the append was refused as not a regular file.
        int outcome = test_files::run_within(std::chrono::seconds(10), [&] {
            AppLog log;
            log.init(file, fixed.sources());
            auto appended = log.append("line\n");
            return !appended && appended.error().message == "not a regular file" ? 0 : 1;
        });
        EXPECT_EQ(outcome, 0) << "-1: the append waited; 1: written, or another failure";
        EXPECT_EQ(fs::status(file).type(), c.kind);
        // Closing the reader ends that pipe before the next case makes its own.
        if (reader >= 0)
            ::close(std::exchange(reader, -1));
    }
}

TEST(AppLog, BareFileNameLandsInTheWorkingFolder)
{
    ScratchFolder scratch;
    FixedSources fixed(scratch / "registry");
    auto previous = std::filesystem::current_path();
    // The bare name resolves against the working folder, which is put back before the file is
    // read.
    std::filesystem::current_path(scratch.path());
    AppLog log;
    log.init("app.log", fixed.sources());
    log.write("ERROR", "here", "m");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::regex_match(read_file(scratch / "app.log"), std::regex(banner_pattern + line_pattern + "\\[ERROR\\] \\[here\\]: m\n")));
}

TEST(AppLog, ConcurrentLinesStayWhole)
{
    ScratchFolder scratch;
    FixedSources fixed(scratch / "registry");
    AppLog log;
    log.init(scratch / "app.log", fixed.sources());
    // Four threads of fifty lines give 200 lines of 3000 bytes; a line split or mixed with another
    // fails the whole-line match.
    std::string const message(3000, 'm');
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                log.write("L" + std::to_string(t), "w", message);
        });
    for (auto& writer : writers)
        writer.join();
    auto text = read_file(scratch / "app.log");
    // Skips past the banner, whose closing rule ends with = and a blank line.
    auto lines = text.substr(text.find("=\n\n") + 3);
    std::istringstream stream(lines);
    std::string line;
    int count = 0;
    while (std::getline(stream, line)) {
        ++count;
        ASSERT_TRUE(std::regex_match(line, std::regex(line_pattern + "\\[L[0-3]\\] \\[w\\]: m{3000}"))) << line.substr(0, 80);
    }
    EXPECT_EQ(count, 200);
}

TEST(LocalTimestamp, FollowsTheTimeZone)
{
    auto previous = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
    ::setenv("TZ", "UTC0", 1);
    auto utc = local_timestamp();
    ::setenv("TZ", "XXX-14", 1);
    auto east = local_timestamp();
    if (previous)
        ::setenv("TZ", previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ASSERT_TRUE(std::regex_match(utc, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}")));
    int utc_hour = std::stoi(utc.substr(11, 2));
    int east_hour = std::stoi(east.substr(11, 2));
    // For example a UTC hour of 12 gives 12 + 14 = 26, and 26 % 24 = 2 in the eastern zone.
    EXPECT_EQ((utc_hour + 14) % 24, east_hour) << utc << " / " << east;
}

}
