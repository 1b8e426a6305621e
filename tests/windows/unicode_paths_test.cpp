// Paths that are not ASCII, and profile variables that are not paths, through the portable rooms
// on the Win32 layer. This toolchain reads a narrow path in the ANSI code page, so every text here
// goes in as UTF-8 and must come back whole.
#include "catalogue/folder_size.h"
#include "platform/file_system.h"
#include "platform/known_folders.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "platform/windows/folder_opener.h"
#include "processes/launch.h"
#include "uninstall/leftover_deletion.h"
#include "uninstall/leftover_roots.h"
#include "uninstall/leftover_search.h"

#include "support/scratch_folder.h"
#include "windows/scoped_wide_env.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

using namespace vantrel;
using test_files::ScopedWideEnv;
using test_files::ScratchFolder;

namespace {

// UTF-8 texts of the names below, as the interface sends them.
constexpr char const* apps_folder = "C:\\Apps\\\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xCE\xA3";    // C:\Apps\Ünïcødé Σ
constexpr char const* app_name = "\xC3\x84rger Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";               // Ärger Café 日本
constexpr char const* user_name = "J\xC3\xBCrgen";                                                 // Jürgen

// A profile below a folder named Jürgen in a scratch folder, its three variables pointing into it.
struct NonAsciiProfile {
    ScratchFolder scratch;
    // The profile sits inside the scratch folder, so every root below it already holds a non-ASCII
    // user name before any app folder is added to the path.
    std::filesystem::path profile = scratch.path() / L"users" / path_from_utf8(user_name);
    std::filesystem::path local = profile / L"AppData" / L"Local";
    std::filesystem::path roaming = profile / L"AppData" / L"Roaming";
    // These members are declared after the paths because members initialize in declaration order,
    // and each of them reads local, roaming or profile.
    ScopedWideEnv local_variable { L"LOCALAPPDATA", local.wstring() };
    ScopedWideEnv roaming_variable { L"APPDATA", roaming.wstring() };
    ScopedWideEnv profile_variable { L"USERPROFILE", profile.wstring() };

    NonAsciiProfile()
    {
        // Only these three folders are made; the profile folder itself comes into being as their
        // parent through create_directories.
        for (auto const& folder : { local, roaming, profile / L"Documents" })
            std::filesystem::create_directories(folder);
    }
};

}

TEST(WindowsUnicodePaths, PathTextRoundTrips)
{
    // Converting to a wide path and back must give the same UTF-8 bytes; text read through the
    // ANSI code page would fail both checks.
    auto path = path_from_utf8(apps_folder);
    EXPECT_EQ(path.wstring(), L"C:\\Apps\\Ünïcødé Σ");
    EXPECT_EQ(path_to_utf8(path), apps_folder);

    // L"\xD800" is a lone high surrogate, so this path is not valid UTF-16.
    std::filesystem::path broken(L"C:\\x\xD800y");
    // The conversion must not fail here: the text before and after the surrogate is kept, and the
    // surrogate becomes the fixed three bytes shown.
    EXPECT_EQ(path_to_utf8(broken), "C:\\x\xEF\xBF\xBDy");
}

TEST(WindowsUnicodePaths, FolderOpenerGetsTheNameWhole)
{
    // The name is quoted whole in a wide command line, so the space before Σ does not split it
    // into two arguments.
    EXPECT_EQ(platform::windows::explorer_command_line(apps_folder), L"explorer \"C:\\Apps\\Ünïcødé Σ\"");
}

TEST(WindowsUnicodePaths, LeftoversBelowANonAsciiProfileAreFoundAndDeleted)
{
    NonAsciiProfile user;
    auto app = path_from_utf8(app_name);
    auto publisher = path_from_utf8("Caf\xC3\xA9 \xC3\x9C" "bel");  // Café Übel
    std::filesystem::create_directories(user.local / app / L"data");
    std::filesystem::create_directories(user.roaming / publisher / app);
    std::filesystem::create_directories(user.profile / L"Documents" / app);

    // EXPECT_EQ compares whole vectors, so this fixes both the set of folders and their order:
    // local, then roaming below the publisher, then Documents.
    auto found = find_leftover_folders(app_name, std::string("Caf\xC3\xA9 \xC3\x9C" "bel"));
    std::vector<std::string> expected {
        path_to_utf8(user.local / app),
        path_to_utf8(user.roaming / publisher / app),
        path_to_utf8(user.profile / L"Documents" / app),
    };
    EXPECT_EQ(found, expected);

    std::vector<std::string> warnings;
    // The callback gets three views and keeps only the third, the message; an empty list
    // afterwards means no folder raised a warning.
    auto result = delete_leftovers(found, [&](std::string_view, std::string_view, std::string_view message) {
        warnings.emplace_back(message);
    });
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_TRUE(warnings.empty());
    for (auto const& path : expected) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::path_kind(path), platform::PathKind::Missing);
    }
    // Only the app folder below the publisher was listed, so deletion must not climb to the
    // publisher folder above it.
    EXPECT_TRUE(std::filesystem::is_directory(user.roaming / publisher));
}

// A folder whose name holds an unpaired surrogate cannot be named back in UTF-8: it is not offered.
TEST(WindowsUnicodePaths, AFolderNameThatIsNotTextIsNotOffered)
{
    NonAsciiProfile user;
    auto app = path_from_utf8(app_name);
    std::filesystem::create_directories(user.local / app);
    // Appending the lone surrogate gives a sibling whose name starts like the app name but cannot
    // be converted to UTF-8.
    std::wstring broken = (user.local / (app.wstring() + L"\xD800")).wstring();
    // If the file system refuses this name, the test is skipped rather than failed.
    if (!CreateDirectoryW(broken.c_str(), nullptr))
        GTEST_SKIP() << "this system makes no folder whose name holds an unpaired surrogate";

    // Only the folder that can be named in UTF-8 comes back; the broken sibling is left out.
    EXPECT_EQ(find_leftover_folders(app_name, std::nullopt), std::vector<std::string> { path_to_utf8(user.local / app) });
}

// Only the profile's own variables name the leftover roots: one that is missing, relative or not
// valid UTF-16 names none, and never throws; the program's own files stay in the known folders.
TEST(WindowsUnicodePaths, ProfileVariablesGiveRootsOnlyWhenTheyAreAbsolutePaths)
{
    NonAsciiProfile user;
    auto known_local = platform::local_app_data_folder();
    ASSERT_TRUE(known_local);
    // The known folder must differ from the fixture's local folder, which shows it does not follow
    // the LOCALAPPDATA override.
    EXPECT_NE(*known_local, user.local);
    EXPECT_EQ(platform::profile_folder(platform::ProfileFolder::LocalAppData), path_to_utf8(user.local));
    EXPECT_EQ(platform::profile_folder(platform::ProfileFolder::UserProfile), path_to_utf8(user.profile));

    struct Case {
        char const* what;
        std::optional<std::wstring> value;
    };
    // Each case makes LOCALAPPDATA unusable in a different way. "C:AppData" is relative to the
    // current directory on drive C, and "\AppData\Local" hangs from the current drive, so neither
    // is absolute.
    Case const cases[] = {
        { "missing", std::nullopt },
        { "relative", L"AppData\\Local" },
        { "relative to a drive", L"C:AppData" },
        { "rooted without a drive", L"\\AppData\\Local" },
        { "unpaired surrogate", user.local.wstring() + L"\\\xD800" },
    };
    // A real leftover below roaming shows that the other roots still work while the local one is
    // refused.
    auto other = user.roaming / path_from_utf8(app_name);
    std::filesystem::create_directories(other);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's LOCALAPPDATA for this pass only; the nullopt case stands for an
        // unset variable, as its label says.
        ScopedWideEnv local(L"LOCALAPPDATA", c.value);
        EXPECT_EQ(platform::profile_folder(platform::ProfileFolder::LocalAppData), std::nullopt);
        EXPECT_EQ(platform::local_app_data_folder(), known_local);
        // The local root drops out, and roaming and Documents stay in that order.
        std::vector<std::string> roots { path_to_utf8(user.roaming), path_to_utf8(user.profile / L"Documents") };
        EXPECT_EQ(leftover_roots(), roots);
        EXPECT_EQ(find_leftover_folders(app_name, std::nullopt), std::vector<std::string> { path_to_utf8(other) });
        // The path lies where the fixture's local folder was, but the refused variable no longer
        // makes that a root, so deletion is refused.
        auto result = delete_leftovers({ path_to_utf8(user.local / L"x") }, [](auto, auto, auto) { });
        EXPECT_FALSE(result.success);
    }
}

// A drive's root names every folder on the drive: as a profile folder it guards nothing and lets
// nothing be deleted.
TEST(WindowsUnicodePaths, ADrivesRootIsNoLeftoverRoot)
{
    ScratchFolder scratch;
    auto victim = scratch.path() / L"Mira";
    std::filesystem::create_directories(victim / L"data");
    auto drive = scratch.path().root_path();
    // The root is spelled two ways: root_path() gives the drive with one separator, and the second
    // form is the drive name followed by two backslashes.
    for (auto const& root : { drive.wstring(), scratch.path().root_name().wstring() + L"\\\\" }) {
        SCOPED_TRACE(path_to_utf8(root));
        ScopedWideEnv local(L"LOCALAPPDATA", root);
        // The other two variables are unset so that the drive root is the only candidate root.
        ScopedWideEnv roaming(L"APPDATA", std::nullopt);
        ScopedWideEnv profile(L"USERPROFILE", std::nullopt);
        std::vector<std::string> warnings;
        auto result = delete_leftovers({ path_to_utf8(victim) }, [&](auto, auto, std::string_view message) { warnings.emplace_back(message); });
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error, "Path is not in a safe directory: " + path_to_utf8(victim));
        // The refusal yields exactly one warning and the error naming the victim, and the folder's
        // contents stay on disk.
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_directory(victim / L"data"));
    }
}

TEST(WindowsUnicodePaths, FolderSizesCountNonAsciiNames)
{
    ScratchFolder scratch;
    auto folder = scratch.path() / path_from_utf8("\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xCE\xA3");
    std::filesystem::create_directories(folder / path_from_utf8(app_name));
    test_files::write_file(folder / path_from_utf8("\xE6\x97\xA5\xE6\x9C\xAC.bin"), std::string(1000, 'x'));
    test_files::write_file(folder / path_from_utf8(app_name) / L"Zoë.txt", std::string(234, 'y'));
    // 1000 + 234 = 1234: one file sits at the top and one inside a nested non-ASCII folder, so the
    // sum needs both read, and folders add nothing.
    EXPECT_EQ(calculate_app_size(path_to_utf8(folder)), 1234u);
}

TEST(WindowsUnicodePaths, LaunchStartsAProgramInANonAsciiFolder)
{
    ScratchFolder scratch;
    auto folder = scratch.path() / path_from_utf8(app_name);
    std::filesystem::create_directories(folder);
    auto program = folder / L"Sleeper.exe";
    // The program named by VANTREL_SLEEPER_FIXTURE is copied below the non-ASCII folder so that
    // launching it goes through that name.
    std::filesystem::copy_file(VANTREL_SLEEPER_FIXTURE, program);

    ActiveProcesses table;
    std::optional<std::string> monitored;
    LaunchArgs args { "sleeper", path_to_utf8(folder), path_to_utf8(program), "Sleeper", std::nullopt };
    // The callback records the executable path handed on for monitoring, which must equal the
    // program's UTF-8 path.
    auto result = launch_app(args, table, ApplicationStarter {}, [&](std::string const&, std::string const& executable) {
        monitored = executable;
    });
    ASSERT_TRUE(result.success) << result.error.value_or("");
    EXPECT_EQ(monitored, path_to_utf8(program));
    // This polls at most 200 times at 25 ms, about five seconds, for started.txt, which the test
    // takes as the sign that the program ran.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder / L"started.txt"); ++i)
        Sleep(25);
    EXPECT_TRUE(std::filesystem::exists(folder / L"started.txt"));

    std::optional<platform::ProcessId> id;
    // Returning Keep leaves the entry in the table; the visit is used only to read the child's id.
    table.inspect("sleeper", [&](platform::ChildProcess const& child) {
        id = child.id();
        return EntryVerdict::Keep;
    });
    ASSERT_TRUE(id);
    // The process is ended by id with /F, and only then is its entry removed from the table.
    auto killed = platform::run_taskkill({ "/F", "/PID", std::to_string(*id) });
    ASSERT_TRUE(killed) << killed.error().message;
    table.remove("sleeper");
}
