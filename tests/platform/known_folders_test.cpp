/*
 * Checks how platform::local_app_data_folder and platform::roaming_app_data_folder pick a folder
 * from the environment. The Windows-style variable is tried first, then the XDG variable, then a
 * fixed folder below HOME, and each counts only when its value is an absolute path. Every case
 * runs against both functions, with the three variables set or left unset for that case.
 */
#include "platform/known_folders.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test_files::ScopedEnv;

namespace {

TEST(KnownFolders, OnlyAbsoluteValuesCount)
{
    // `expected` is "/w", "/x", "~" for the folder below HOME, or "" for none.
    struct Case {
        char const* what;
        std::optional<std::string> windows;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // A relative, empty or dot value is passed over like an unset one, so the next variable
    // decides; with nothing absolute among the three there is no folder.
    Case const cases[] = {
        { "Windows name", "/w", "/x", "/h", "/w" },
        { "relative Windows name", "rel", "/x", "/h", "/x" },
        { "dot Windows name", ".", std::nullopt, "/h", "~" },
        { "empty Windows name", "", "/x", "/h", "/x" },
        { "relative XDG name", std::nullopt, "rel", "/h", "~" },
        { "nothing absolute", "rel", "rel", "rel", "" },
        { "nothing set", std::nullopt, std::nullopt, std::nullopt, "" },
    };
    struct Folder {
        char const* windows;
        char const* xdg;
        char const* below_home;
        // Both functions take no arguments and read only the environment, so one pointer type fits
        // them.
        std::optional<std::filesystem::path> (*resolve)();
    };
    Folder const folders[] = {
        { "LOCALAPPDATA", "XDG_DATA_HOME", ".local/share", platform::local_app_data_folder },
        { "APPDATA", "XDG_CONFIG_HOME", ".config", platform::roaming_app_data_folder },
    };
    for (auto const& folder : folders) {
        for (auto const& c : cases) {
            SCOPED_TRACE(std::string(folder.windows) + ": " + c.what);
            // The ScopedEnv objects live for one iteration only, so one case's variables do not
            // carry into the next.
            ScopedEnv windows(folder.windows, c.windows);
            ScopedEnv xdg(folder.xdg, c.xdg);
            ScopedEnv home("HOME", c.home);
            std::optional<std::filesystem::path> expected;
            // The ~ marker stands for the cases' HOME value, /h, joined with the folder's path
            // below home.
            if (c.expected == "~")
                expected = std::filesystem::path("/h") / folder.below_home;
            else if (!c.expected.empty())
                expected = c.expected;
            EXPECT_EQ(folder.resolve(), expected);
        }
    }
}

}
