/*
 * Runs the program's commands end to end through Profile, a scratch environment with its own
 * registry folder, log file and environment variables. Each test checks a command's JSON answer on
 * stdout together with what it leaves in the log. Registry contents are seeded as hive files under
 * the profile's registry folder before invoke and read back afterwards with RegistryStore. Log
 * text goes through log_lines and is matched against line_start, which fits the bracketed
 * timestamp that opens a log line. The later tests cover failure paths: unreadable hives, a pipe
 * in place of the log, and a missing opener or log folder.
 */
#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"
#include "support/invoke_profile.h"
#include "support/special_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <tuple>

using namespace vantrel;
using namespace vantrel::test_files;

namespace {

constexpr char const* identifier = app_identifier;
// Matches a bracketed timestamp with milliseconds and the space after it, for example "[2026-12-14
// 18:02:25.123] ".
std::string const line_start = "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] ";

TEST(InvokeCommands, GetSystemDiagnostics)
{
    Profile profile;
    // Only ProductName and CurrentBuild are seeded, and the expected osInfo shows "Version )" with
    // nothing before the parenthesis, so an absent value becomes empty text.
    std::vector<platform::HiveKey> keys { { "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
        { { "ProductName", platform::string_value("Windows 11 Pro") }, { "CurrentBuild", platform::string_value("22631") } } } };
    ASSERT_TRUE(platform::write_hive_file(profile.scratch / "registry", platform::Hive::LocalMachine, keys));
    // The processor count and identifier, user and computer come from these variables and reappear
    // in cpuInfo and userInfo below.
    profile.env.insert(profile.env.end(), { "NUMBER_OF_PROCESSORS=12", "PROCESSOR_IDENTIFIER=Family 6", "USERNAME=ada", "COMPUTERNAME=DESK" });
    auto run = profile.invoke("get_system_diagnostics");
    ASSERT_EQ(run.exit_code(), 0);
    // RAM figures depend on the machine, so only their shape, two decimals followed by GB, is
    // matched.
    EXPECT_TRUE(std::regex_match(run.output,
        std::regex(R"re(\{"osInfo":"Windows 11 Pro \(Build 22631, Version \)","cpuInfo":"x86_64 Architecture, 12 Cores, Desc: Family 6",)re"
                   R"re("ramInfo":"Total: \d+\.\d\d GB, Available: \d+\.\d\d GB","userInfo":"User: ada, Computer: DESK"\}
)re")))
        << run.output;
    // The same texts must also appear in the session banner written to the log file.
    auto banner = read_file(profile.log_file());
    EXPECT_NE(banner.find("OS Info:   Windows 11 Pro (Build 22631, Version )\n"), std::string::npos) << banner;
    EXPECT_NE(banner.find("Identity:  User: ada, Computer: DESK\n"), std::string::npos) << banner;
}

TEST(InvokeCommands, WriteLogAppendsOneLineAndAnswersNull)
{
    Profile profile;
    auto run = profile.invoke("write_log", R"({"level":"ERROR","location":"loadApps","message":"two\nlines","extra":1})");
    ASSERT_EQ(run.exit_code(), 0);
    EXPECT_EQ(run.output, "null\n");
    auto text = read_file(profile.log_file());
    // The log text starts with a newline, like the session banner.
    EXPECT_EQ(text.front(), '\n');
    // The message's embedded newline is kept, so one entry spans two lines, and the unknown
    // "extra" field does not reject the call.
    EXPECT_TRUE(std::regex_match(log_lines(text), std::regex(line_start + "\\[ERROR\\] \\[loadApps\\]: two\nlines\n"))) << text;

    EXPECT_EQ(profile.invoke("write_log", R"({"level":"ERROR","location":"x"})").exit_code(), 1) << "a missing message rejects the call";

    // With LOCALAPPDATA set, the log goes below it at identifier/logs/app.log instead of
    // profile.log_file().
    profile.env.push_back("LOCALAPPDATA=" + (profile.scratch / "local").string());
    ASSERT_EQ(profile.invoke("write_log", R"({"level":"","location":"","message":""})").exit_code(), 0);
    auto local = read_file(profile.scratch / "local" / identifier / "logs" / "app.log");
    // Empty level, location and message still give a full line, with empty brackets and nothing
    // after the colon.
    EXPECT_TRUE(std::regex_match(log_lines(local), std::regex(line_start + "\\[\\] \\[\\]: \n"))) << local;
}

TEST(InvokeCommands, RegistersTheUserModelIdAtEveryStart)
{
    Profile profile;
    // The command only starts the program: the key is expected to exist once any command has run.
    ASSERT_EQ(profile.invoke("get_all_app_analytics").exit_code(), 0);
    platform::RegistryStore registry(profile.scratch / "registry");
    auto key = registry.open_key(platform::Hive::CurrentUser, "Software\\Classes\\AppUserModelId\\Tovalen");
    ASSERT_TRUE(key);
    EXPECT_TRUE(*(*key)->value("DisplayName") == platform::string_value("Tovalen"));
    EXPECT_TRUE(*(*key)->value("ShowInSettings") == platform::dword_value(1));
}

// A hive the store cannot read stays empty for the run, and the log says which file and why, once
// and before the warnings of the views it leaves empty; what the hive's name leads to stays as it
// was, a device linked to as much as a malformed file. The HKEY_CURRENT_USER hive is read before
// the log's path is known, when the user model id is registered.
TEST(InvokeCommands, AHiveThatCannotBeReadIsNamedInTheLogOnce)
{
    namespace fs = std::filesystem;
    // Each hive in turn, made unreadable in two ways, so that the log must name whichever file
    // failed.
    for (auto hive : { platform::Hive::LocalMachine, platform::Hive::CurrentUser }) {
        std::string root(platform::hive_root_name(hive));
        // The fifth line, the "Oops" value in qword form, is what the expected message reports as
        // a value of an unknown form; the lines before it parse.
        std::string const text = "Windows Registry Editor Version 5.00\r\n\r\n[" + root
            + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Editor]\r\n\"DisplayName\"=\"Editor\"\r\n\"Oops\"=qword:1\r\n";
        struct Case {
            char const* what;
            std::function<bool(fs::path const&)> make;
            std::string why;
        };
        Case const cases[] = {
            { "malformed", [&](fs::path const& file) { write_file(file, text); return true; },
                " is malformed (" + root + ".reg line 5: a value of an unknown form)" },
            { "a link to a device",
                [](fs::path const& file) {
                    // When the device cannot be made, false is returned and the loop below skips
                    // the case.
                    if (!make_null_device(file.parent_path().parent_path() / "device"))
                        return false;
                    // The relative link from registry/<root>.reg resolves to the device made in
                    // the scratch folder itself, one level above the registry folder.
                    fs::create_symlink("../device", file);
                    return true;
                },
                " cannot be read (not a regular file)" },
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(root + ": " + c.what);
            Profile profile;
            auto file = profile.scratch / "registry" / (root + ".reg");
            if (!c.make(file))
                continue;
            auto look = [&] {
                // lstat describes the name itself, the link or the file, and stat the target it
                // leads to. Mode, inode, device number, size and nanosecond modification time
                // together reveal a replacement or a write.
                struct stat at {}, end {};
                ::lstat(file.c_str(), &at);
                ::stat(file.c_str(), &end);
                return std::tuple(at.st_mode, at.st_ino, end.st_mode, end.st_ino, end.st_rdev, end.st_size, end.st_mtim.tv_nsec);
            };
            auto before = look();
            auto run = profile.invoke("get_installed_apps");
            ASSERT_EQ(run.exit_code(), 0);
            // An empty hive lists no installed apps, and the command still succeeds.
            EXPECT_EQ(run.output, "[]\n");
            auto lines = log_lines(read_file(profile.log_file()));
            auto warning = "] [WARNING] [registry]: Registry hive " + file.string() + c.why + "; it is used as an empty hive and not written\n";
            auto first = lines.find(warning);
            ASSERT_NE(first, std::string::npos) << lines;
            EXPECT_EQ(lines.find(warning, first + 1), std::string::npos) << "told once";
            // If no "Could not open subkey" line exists, find returns npos, the largest value, so
            // the check only fails when such a warning precedes the hive's.
            EXPECT_LT(first, lines.find("Could not open subkey")) << lines;
            EXPECT_TRUE(look() == before) << "what the hive's name leads to was replaced or changed";
        }
    }
}

// A pipe in place of app.log holds neither the session's banner nor the command up.
TEST(InvokeCommands, APipeInPlaceOfTheLogHoldsNothingUp)
{
    Profile profile;
    std::filesystem::create_directories(profile.log_file().parent_path());
    // A FIFO where the log file would be: opening it to write blocks while no reader exists.
    ASSERT_EQ(::mkfifo(profile.log_file().c_str(), 0600), 0);
    // Killed past the limit, so that a wait fails the test instead of holding up the run.
    auto run = profile.invoke_through({ "timeout", "-s", "KILL", "20" }, "greet", R"({"name":"x"})");
    // 137 is 128 plus 9, the KILL that timeout sends after 20 seconds.
    EXPECT_EQ(run.exit_code(), 0) << "137: the invoker waited on the pipe";
    EXPECT_TRUE(run.output.starts_with("\"Hello, x! ")) << run.output;
    // The pipe must still be there and must not have been replaced by a regular file.
    EXPECT_EQ(std::filesystem::symlink_status(profile.log_file()).type(), std::filesystem::file_type::fifo);
}

TEST(InvokeCommands, OpenLogFolderStartsTheOpenerWithTheFolder)
{
    Profile profile;
    // The script writes its arguments to a .part file and renames it into place, so the wait loop
    // below never reads a half-written record.
    auto opener = profile.scratch / "bin" / "xdg-open";
    auto record = profile.scratch / "opened";
    // Also notes the signals it starts with ignored, as /proc shows them.
    write_file(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + record.string() + ".part\"\ngrep SigIgn /proc/$$/status > \"" + record.string()
            + ".ignored\"\nmv \"" + record.string() + ".part\" \"" + record.string() + "\"\n");
    ::chmod(opener.c_str(), 0755);

    auto run = profile.invoke("open_log_folder");
    ASSERT_EQ(run.exit_code(), 0);
    EXPECT_EQ(run.output, "{\"success\":true,\"error\":null}\n");
    // Up to 100 tries 50 ms apart, about five seconds, because the opener can still be running
    // after the command has answered.
    for (int attempt = 0; attempt < 100 && !std::filesystem::exists(record); ++attempt)
        ::usleep(50'000);
    auto folder = profile.scratch / "data" / identifier / "logs";
    EXPECT_EQ(read_file(record), folder.string() + "|") << "the folder is the opener's one argument";
    // The host ignores broken pipes for itself only: the opener gets the default handling.
    auto ignored = read_file(record.string() + ".ignored");
    ASSERT_TRUE(ignored.starts_with("SigIgn:")) << ignored;
    // SigIgn is a hex mask in which bit n-1 stands for signal n; substr(7) drops "SigIgn:" and
    // stoull skips the whitespace after it.
    auto mask = std::stoull(ignored.substr(7), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << ignored;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(InvokeCommands, OpenLogFolderFailures)
{
    struct Case {
        char const* what;
        std::vector<std::string> env;
        char const* message;
        std::filesystem::path log_below_scratch;
    };
    // The first case has a HOME but no opener, so the log lands under HOME/.local/share. The
    // second has no HOME and expects the log at work/app.log below the scratch folder.
    Case const cases[] = {
        { "no opener on PATH", { "PATH=/nonexistent", "HOME=HOMEDIR" }, "Failed to open log folder: program not found",
            std::filesystem::path("home") / ".local" / "share" / identifier / "logs" / "app.log" },
        { "no known folder", { "PATH=/usr/bin:/bin" }, "Could not resolve app log directory", std::filesystem::path("work") / "app.log" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Profile profile;
        // Cleared so that only the case's entries and the registry folder below apply.
        profile.env.clear();
        for (auto entry : c.env) {
            // HOMEDIR is replaced by the scratch home folder; 7 is the placeholder's length.
            if (auto at = entry.find("HOMEDIR"); at != std::string::npos)
                entry.replace(at, 7, (profile.scratch / "home").string());
            profile.env.push_back(entry);
        }
        profile.env.push_back("VANTREL_REGISTRY_DIR=" + (profile.scratch / "registry").string());
        auto run = profile.invoke("open_log_folder");
        ASSERT_EQ(run.exit_code(), 0);
        EXPECT_EQ(run.output, "{\"success\":false,\"error\":\"" + std::string(c.message) + "\"}\n");
        auto text = read_file(profile.scratch.path() / c.log_below_scratch);
        // Parentheses in the message are escaped so that the regex matches them literally.
        EXPECT_TRUE(std::regex_match(log_lines(text), std::regex(line_start + "\\[ERROR\\] \\[open_log_folder\\]: " + std::regex_replace(c.message, std::regex("[()]"), "\\$&") + "\n")))
            << text;
    }
}

}
