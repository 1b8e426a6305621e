/*
 * Tests for folder_to_open and for the open_app_folder command. The first test feeds
 * folder_to_open a table of given texts and checks the folder it cleans each one to. The second
 * writes an executable script named xdg-open under the profile's scratch bin folder that records
 * its arguments, runs the command through the profile, and checks the single argument the script
 * received. The third checks the failure text three ways: in the command's JSON answer, in an
 * error log line tagged with the command, and at the end of the log.
 */
#include "process_fixtures.h"
#include "processes/open_app_folder.h"
#include "support/invoke_profile.h"
#include "support/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace vantrel;
using namespace vantrel::test_files;

namespace {

TEST(FolderToOpen, TrailingSeparatorsGoExceptFromARootOrAVeryShortText)
{
    struct Case {
        std::string given;
        std::string opened;
    };
    // Both kinds of separator are trimmed, along with the surrounding whitespace. A root such as
    // "C:\\", "C:/" or "/" keeps its separator, and so does a two-character text like "a/". "ab/"
    // loses it, and "////" cleans to nothing.
    Case const cases[] = {
        { "C:\\Program Files\\Example\\", "C:\\Program Files\\Example" },
        { "  /opt/Example/\\//  ", "/opt/Example" },
        { "C:\\", "C:\\" },
        { "C:/", "C:/" },
        { "ab/", "ab" },
        { "/", "/" },
        { "a/", "a/" },
        { "////", "" },
        { "\xe2\x80\x83/opt/\xc3\xa9/", "/opt/\xc3\xa9" },
        { "/opt/Example", "/opt/Example" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(folder_to_open(c.given), c.opened);
    }
}

// A stand-in for xdg-open on the profile's PATH that records its arguments.
std::filesystem::path fake_opener(Profile const& profile)
{
    auto record = profile.scratch / "opened";
    auto opener = profile.scratch / "bin" / "xdg-open";
    // The script writes each argument followed by '|' into a .part file and then moves it into
    // place, so the polled record appears complete at once and is never read half written.
    write_file(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + record.string() + ".part\"\nmv \"" + record.string() + ".part\" \"" + record.string() + "\"\n");
    // Without execute permission the script could not be started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    return record;
}

std::string open_folder_args(std::string const& folder)
{
    return Json { { "installLocation", folder } }.dump();
}

TEST(OpenAppFolder, TheOpenerGetsTheCleanedFolderAsItsOneArgument)
{
    Profile profile;
    auto record = fake_opener(profile);
    // The space in "My Apps" checks that the path reaches the opener as one argument; a split path
    // would show an extra '|' in the record.
    auto folder = profile.scratch / "My Apps" / "Example";
    std::filesystem::create_directories(folder);
    write_file(folder / "Example.exe", "");
    struct Case {
        std::string given;
        std::string opened;
    };
    // The first case wraps the folder in spaces and mixed trailing separators, which must be
    // cleaned away. The second gives a file's path, which must reach the opener unchanged rather
    // than be replaced by its folder.
    Case const cases[] = {
        { " " + folder.string() + "/\\/ ", folder.string() },
        { (folder / "Example.exe").string(), (folder / "Example.exe").string() },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.given);
        // Removing the previous case's record keeps it from satisfying the eventually check below.
        std::filesystem::remove(record);
        auto run = profile.invoke("open_app_folder", open_folder_args(c.given));
        ASSERT_EQ(run.exit_code(), 0);
        EXPECT_EQ(run.output, "{\"success\":true,\"error\":null}\n");
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(record); }));
        EXPECT_EQ(read_file(record), c.opened + "|");
    }
}

TEST(OpenAppFolder, FailuresAnswerNotifyAndLog)
{
    struct Case {
        std::string given;
        bool with_opener;
        std::string message;
    };
    // A text made only of separators counts as a missing path rather than an unspecified one. The
    // "does not exist" message quotes the given text exactly as it was passed, spaces included.
    Case const cases[] = {
        { "", true, "No installation directory specified." },
        { " \t\xe2\x80\x83 ", true, "No installation directory specified." },
        { "  /no/such/folder/ ", true, "Path does not exist:   /no/such/folder/ " },
        { "\\\\//", true, "Path does not exist: \\\\//" },
        // A device is neither a file nor a folder.
        { "/dev/null", true, "Path does not exist: /dev/null" },
        { "/", false, "Failed to open folder: program not found" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.given);
        Profile profile;
        // Without the opener script, PATH is narrowed to the scratch bin folder alone, so no
        // opener program can be found.
        if (c.with_opener)
            fake_opener(profile);
        else
            std::replace_if(profile.env.begin(), profile.env.end(), [](auto const& entry) { return entry.starts_with("PATH="); },
                "PATH=" + (profile.scratch / "bin").string());
        auto run = profile.invoke("open_app_folder", open_folder_args(c.given));
        // Failures still exit with 0; the failure travels in the JSON answer instead.
        ASSERT_EQ(run.exit_code(), 0);
        Json expected { { "success", false }, { "error", c.message } };
        EXPECT_EQ(run.output, expected.dump() + "\n");
        auto lines = log_lines(read_file(profile.log_file()));
        // Brackets are escaped in the pattern so that they match literally in the log line prefix.
        EXPECT_TRUE(std::regex_search(lines, std::regex("\\] \\[ERROR\\] \\[open_app_folder\\]: ")));
        EXPECT_TRUE(lines.ends_with(c.message + "\n")) << lines;
    }
}

}
