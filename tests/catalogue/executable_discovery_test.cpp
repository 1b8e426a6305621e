/*
 * Checks how launchers are found for an installed app. Candidate .exe files come from the install
 * folder and from the display-icon text, are filtered by words in their names, and are typed as
 * console or windowed from their PE headers. They are then ordered with a single main launcher
 * first. Each test writes fixture PE images into a TempFolder and calls discover_launchers or
 * find_main_executable, with Listed reducing results so whole ordered lists compare at once.
 * Separate tables cover the exclusion words, path equality and the console header probe, and a
 * POSIX-only test runs discovery in an unprivileged child.
 */
#include "catalogue/console_executable.h"
#include "catalogue/executable_discovery.h"
#include "platform/path_text.h"

#include "catalogue_fixtures.h"
#if !defined(_WIN32)
#include "../support/unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>

using namespace vantrel;
using fixture::TempFolder;

namespace {

// Discovery tells console from windowed by the subsystem in the written PE image, not by the file
// name, so these two helpers are the only way a test picks the kind.
void windowed(std::string const& path) { fixture::write_bytes(path, fixture::pe_image(fixture::windows_gui)); }
void console(std::string const& path) { fixture::write_bytes(path, fixture::pe_image(fixture::windows_console)); }

// The three launcher fields the tests compare; the defaulted == lets EXPECT_EQ compare whole
// vectors element by element.
struct Listed {
    std::string name;
    bool is_main;
    bool is_cli;
    bool operator==(Listed const&) const = default;
};

// Keeps the launchers in the order discovery returned them, so every expectation also checks the
// sort.
std::vector<Listed> listed(std::vector<AppLauncher> const& launchers)
{
    std::vector<Listed> out;
    for (auto const& l : launchers)
        out.push_back({ l.name, l.is_main, l.is_cli });
    return out;
}

}

TEST(ExecutableDiscovery, WorkedExample)
{
    TempFolder dir;
    std::string folder = dir / "Tools/Acme";
    windowed(folder + "/Acme.exe");
    console(folder + "/acme-cli.exe");
    windowed(folder + "/unins000.exe");
    windowed(folder + "/AcmeUpdate.exe");

    // The display icon carries a ",0" index that must be stripped before it matches Acme.exe.
    // unins000.exe and AcmeUpdate.exe are expected to be dropped by name, and the console
    // acme-cli.exe follows the main launcher with is_cli set.
    auto launchers = discover_launchers(folder, folder + "/Acme.exe,0", "Acme Editor");
    EXPECT_EQ(listed(launchers), (std::vector<Listed> { { "Acme.exe", true, false }, { "acme-cli.exe", false, true } }));
    EXPECT_EQ(launchers[0].path, folder + "/Acme.exe");
    // find_main_executable must agree with the launcher that discover_launchers marks as main.
    EXPECT_EQ(find_main_executable(folder, folder + "/Acme.exe,0", "Acme Editor"), folder + "/Acme.exe");
}

TEST(ExecutableDiscovery, DisplayIconForms)
{
    TempFolder dir;
    std::string exe = dir / "App/app.exe";
    windowed(exe);
    // The .ico and a .dll that starts with "MZ" exist on disk, so their rejection below comes from
    // their kind, not from a missing file.
    fixture::write_text(dir / "App/app.ico", "icon");
    fixture::write_text(dir / "App/app.dll", "MZ");

    struct Case {
        std::string icon;
        std::optional<std::string> path;
    };
    // Quotes, doubled quotes, outer blanks, a trailing comma or a signed index are removed before
    // the path is checked. ",abc" and ", 0" stay part of the path, so the named file does not
    // exist. The .ico, the .dll and the folder exist but are not accepted.
    Case const cases[] = {
        { "\"" + exe + "\",0", exe },
        { exe + ",0", exe },
        { exe + ",-101", exe },
        { "\"" + exe + "\"", exe },
        { exe, exe },
        { "  \"\"" + exe + ",0\"\" ", exe },
        { exe + ",", exe },
        { exe + ",\u0663", exe }, // any Unicode digit counts as an index
        { exe + ",abc", std::nullopt },
        { exe + ", 0", std::nullopt },
        { dir / "App/app.ico", std::nullopt },
        { dir / "App/app.dll,2", std::nullopt },
        { dir / "App", std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.icon);
        // With an empty folder, the icon text is the only source of a candidate.
        EXPECT_EQ(find_main_executable("", c.icon, "App"), c.path);
    }
}

TEST(ExecutableDiscovery, CandidatesFromFolderAndIcon)
{
    TempFolder dir;
    std::string folder = dir / "Foo";
    windowed(folder + "/foo.exe");
    windowed(folder + "/TOOL.EXE");
    windowed(folder + "/tool.exe.bak");
    std::filesystem::create_directories(folder + "/tools.exe");
    windowed(folder + "/sub/deep.exe");
    windowed(dir / "elsewhere/helper.exe");

    auto names = [](std::vector<AppLauncher> const& launchers) {
        std::vector<std::string> out;
        for (auto const& l : launchers)
            out.push_back(l.name);
        return out;
    };
    // Only regular files directly in the folder whose extension is .exe in any case are taken.
    // tool.exe.bak, the directory tools.exe and sub/deep.exe are skipped, and the result is sorted
    // by lower-cased name.
    EXPECT_EQ(names(discover_launchers(folder, std::nullopt, "Foo")), (std::vector<std::string> { "foo.exe", "TOOL.EXE" }));
    // An icon target outside the folder joins the list and is sorted in with the folder's files,
    // so "helper.exe" lands between "foo.exe" and "TOOL.EXE".
    EXPECT_EQ(names(discover_launchers(folder, dir / "elsewhere/helper.exe", "Foo")),
        (std::vector<std::string> { "foo.exe", "helper.exe", "TOOL.EXE" }));
    EXPECT_EQ(names(discover_launchers("", dir / "elsewhere/helper.exe", "Foo")), (std::vector<std::string> { "helper.exe" }));
    // A blank folder, a folder path that is really a file, and a missing folder all give an empty
    // list rather than an error.
    EXPECT_EQ(names(discover_launchers("   ", std::nullopt, "Foo")), std::vector<std::string> {});
    EXPECT_EQ(names(discover_launchers(folder + "/foo.exe", std::nullopt, "Foo")), std::vector<std::string> {});
    EXPECT_EQ(names(discover_launchers(dir / "missing", std::nullopt, "Foo")), std::vector<std::string> {});
    EXPECT_EQ(find_main_executable(dir / "missing", std::nullopt, "Foo"), std::nullopt);
}

TEST(ExecutableDiscovery, ExclusionByNameWords)
{
    struct Case {
        std::string app;
        std::string exe;
        bool excluded;
    };
    // A word such as setup, update, unins or installer excludes a program unless the app name
    // holds the same whole word. "Foo Setup Tool" keeps setup.exe, but neither "Installer" nor
    // "Uninst" waives uninstall.exe. A name with no .exe, such as "dir/", is never excluded.
    Case const cases[] = {
        { "Foo", "setup.exe", true },
        { "Foo", "Update.exe", true },
        { "Foo", "unins000.exe", true },
        { "Foo", "installer.exe", true },
        { "Foo Setup Tool", "setup.exe", false },
        { "Foo Installer", "uninstall.exe", true },
        { "Foo Uninstaller", "uninstall.exe", false },
        { "Uninst", "uninstall.exe", true },
        { "Foo", "foo.exe", false },
        { "Foo", "dir/", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.app + " / " + c.exe);
        EXPECT_EQ(is_excluded_executable(name_word_flags(c.app), c.exe), c.excluded);
    }
}

TEST(ExecutableDiscovery, MainChoicePasses)
{
    struct File {
        std::string name;
        bool cli;
    };
    struct Case {
        char const* what;
        std::string app;
        std::vector<File> files;
        std::vector<Listed> expected;
    };
    // Each case lists files in creation order and the expected launchers in result order. The last
    // case shows the sort key: main first, then windowed, then lower-cased name, which puts a, B
    // and b2 after D.
    Case const cases[] = {
        { "equal name beats related", "Acme", { { "acmetool.exe", false }, { "acme.exe", false } },
            { { "acme.exe", true, false }, { "acmetool.exe", false, false } } },
        { "windowed beats a console with the same name", "Acme", { { "acme.exe", true }, { "zed.exe", false } },
            { { "zed.exe", true, false }, { "acme.exe", false, true } } },
        { "single console program is main", "Foo", { { "tool.exe", true } }, { { "tool.exe", true, true } } },
        { "all console: equal name", "Tool", { { "another.exe", true }, { "tool.exe", true } },
            { { "tool.exe", true, true }, { "another.exe", false, true } } },
        { "all console: related name", "Big Tool", { { "another.exe", true }, { "tool.exe", true } },
            { { "tool.exe", true, true }, { "another.exe", false, true } } },
        { "main, then windowed, then by lower-cased name", "C",
            { { "b2.exe", true }, { "C.exe", false }, { "B.exe", true }, { "a.exe", true }, { "D.exe", false } },
            { { "C.exe", true, false }, { "D.exe", false, false }, { "a.exe", false, true }, { "B.exe", false, true },
                { "b2.exe", false, true } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        for (auto const& f : c.files)
            (f.cli ? console : windowed)(dir / f.name);
        // No display icon is given, so the main launcher is chosen from the name passes alone.
        auto launchers = discover_launchers(dir.str(), std::nullopt, c.app);
        EXPECT_EQ(listed(launchers), c.expected);
    }
}

TEST(ExecutableDiscovery, SameFileThroughTwoSpellings)
{
    TempFolder dir;
    std::string folder = dir / "App";
    windowed(folder + "/app.exe");
    // The folder's spelling with "." and doubled separators is the same path.
    auto one = discover_launchers(folder, folder + "/./app.exe", "App");
    // The folder scan and the icon text reach the same file, which must be listed once and be
    // main.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].is_main);
}

TEST(ExecutableDiscovery, PathEquality)
{
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    // Separators of either kind and repeated separators or "." parts compare equal, and so does a
    // drive letter's case. A folder's case, a missing leading "/" and an unresolved ".." all make
    // the paths differ.
    Case const cases[] = {
        { "C:\\App\\app.exe", "c:/App/app.exe", true },
        { "C:\\App\\\\app.exe", "C:\\App\\.\\app.exe", true },
        { "C:\\App\\app.exe", "C:\\app\\app.exe", false },
        { "/opt/app", "/opt//app/", true },
        { "/opt/app", "opt/app", false },
        { "/opt/app", "/opt/app/..", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        EXPECT_EQ(same_path(c.a, c.b), c.same);
    }
}

TEST(ConsoleExecutable, HeaderTest)
{
    TempFolder dir;
    // Takes the image by value and edits the copy, so every broken variant starts from the same
    // valid console image.
    auto with = [](std::vector<std::uint8_t> bytes, auto change) {
        change(bytes);
        return bytes;
    };
    auto pe = fixture::pe_image(fixture::windows_console);
    struct Case {
        char const* what;
        std::vector<std::uint8_t> bytes;
        bool console;
    };
    // Under 64 bytes there is no whole DOS header. Offset 0x3C holds the offset of the PE header,
    // which here is moved far past the end. A missing "MZ", a wrong signature or a header cut
    // short of the subsystem must all read as not console, as must a missing file.
    Case const cases[] = {
        { "console", pe, true },
        { "windowed", fixture::pe_image(fixture::windows_gui), false },
        { "shorter than 64 bytes", std::vector<std::uint8_t>(pe.begin(), pe.begin() + 40), false },
        { "empty", {}, false },
        { "no MZ", with(pe, [](auto& b) { b[0] = 'X'; }), false },
        { "offset past the end", with(pe, [](auto& b) { fixture::put32(b, 0x3C, 0xFFFFFFF0u); }), false },
        { "wrong signature", with(pe, [](auto& b) { b[0x81] = 'X'; }), false },
        { "subsystem cut off", std::vector<std::uint8_t>(pe.begin(), pe.begin() + 0x80 + 93), false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir / "probe.exe";
        fixture::write_bytes(path, c.bytes);
        // Each case rewrites probe.exe under the same path and reads it through its own FileCache.
        platform::FileCache files;
        EXPECT_EQ(is_console_executable(files, path), c.console);
    }
    platform::FileCache files;
    EXPECT_FALSE(is_console_executable(files, dir / "missing.exe"));
}

// POSIX permission bits, which bind an unprivileged process; Windows guards folders with access lists.
#if !defined(_WIN32)
TEST(ExecutableDiscovery, UnreadableInstallFolderKeepsTheIconCandidate)
{
    TempFolder dir;
    windowed(dir / "Closed/inner.exe");
    windowed(dir / "Open/icon.exe");
    // permissions replaces the bits by default. The root gets search-only access for others, and
    // Closed gets search without read, so the child can reach both folders but cannot list Closed.
    std::filesystem::permissions(dir.str(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::permissions(dir / "Closed", std::filesystem::perms::owner_exec | std::filesystem::perms::others_exec);
    // Permissions do not bind the superuser, so the discovery runs in an unprivileged child.
    int listed = test_files::run_unprivileged([&] {
        auto launchers = discover_launchers(dir / "Closed", dir / "Open/icon.exe", "Closed");
        // The child reports 0 only when the icon's program survives as the single, main launcher,
        // although listing the install folder failed.
        return launchers.size() == 1 && launchers[0].name == "icon.exe" && launchers[0].is_main ? 0 : 1;
    });
    EXPECT_EQ(listed, 0);
}
#endif
