/*
 * Tests get_installed_apps against a FakeRegistry filled with Uninstall entries in three views:
 * the machine's native view, its Wow6432Node view and the current user's view. The scan helper
 * gathers both the returned apps and every logged line, so a test can check the list and the log
 * together. entry creates a key under a view and can set a string DisplayName. The tests cover
 * which entry wins for a repeated name, which entries are skipped, how optional values are read,
 * sort order, failing views and enumeration, and what is derived from an install folder.
 */
#include "catalogue/registry_scan.h"
#include "platform/file_system.h"
#include "support/json.h"
#include "platform/registry_value.h"

#include "catalogue_fixtures.h"
#include "fake_registry.h"

#include <gtest/gtest.h>

using namespace vantrel;
using fixture::FakeRegistry;
using fixture::TempFolder;
using platform::Hive;
using platform::RegistryValue;
using platform::ValueType;

namespace {

std::string const native = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
std::string const wow = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
std::string const user = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Defaulted equality lets a whole log be compared against an expected vector in one EXPECT_EQ.
struct LogLine {
    std::string level, location, message;
    bool operator==(LogLine const&) const = default;
};

struct Scan {
    std::vector<InstalledApp> apps;
    std::vector<LogLine> log;
};

// The callback copies each string_view into owned strings, because the views do not own their text
// and may be gone once the callback returns.
Scan scan(platform::Registry& registry)
{
    Scan out;
    out.apps = get_installed_apps(registry, [&](std::string_view l, std::string_view loc, std::string_view m) {
        out.log.push_back({ std::string(l), std::string(loc), std::string(m) });
    });
    return out;
}

// The key's path is view + "\\" + key. With a nullopt name no DisplayName is set, so a test can
// leave it out or store it with another value type. The returned key lets callers add more values.
FakeRegistry::Key& entry(FakeRegistry& r, Hive hive, std::string const& view, std::string const& key, std::optional<std::string> name)
{
    auto& k = r.key(hive, view + "\\" + key);
    if (name)
        k.values["DisplayName"] = platform::string_value(*name);
    return k;
}

std::vector<std::string> names(std::vector<InstalledApp> const& apps)
{
    std::vector<std::string> out;
    for (auto const& a : apps)
        out.push_back(a.name);
    return out;
}

}

// Worked outcomes: "Shared" is in HKLM native and HKCU, and SharedM wins, so the native view is
// read first. "APP " in HKCU matches the Wow "App" after trimming and case folding, so it is
// dropped. Both "Same" keys stay because their names differ. The hidden "Quiet" does not claim its
// name, so "Visible" is kept. "οδος" counts as a duplicate of "ΟΔΟΣ". The result is sorted by
// name.
TEST(RegistryScan, ViewsAndFirstWins)
{
    TempFolder dir;
    fixture::write_text(dir / "unins.exe", "x");
    std::string const command = "\"" + (dir / "unins.exe") + "\" /S";

    FakeRegistry r;
    entry(r, Hive::LocalMachine, native, "SharedM", "Shared").values["UninstallString"] = platform::string_value(command);
    entry(r, Hive::CurrentUser, user, "SharedU", "Shared").values["UninstallString"] = platform::string_value(command);
    entry(r, Hive::LocalMachine, wow, "App32", "App");
    entry(r, Hive::CurrentUser, user, "AppUser", "APP ");
    entry(r, Hive::LocalMachine, native, "Same", "First");
    entry(r, Hive::CurrentUser, user, "Same", "Second");
    entry(r, Hive::LocalMachine, native, "Hidden", "Quiet").values["SystemComponent"] = platform::dword_value(1);
    entry(r, Hive::CurrentUser, user, "Visible", "Quiet");
    entry(r, Hive::CurrentUser, user, "Sigma1", "ΟΔΟΣ");
    entry(r, Hive::CurrentUser, user, "Sigma2", "οδος");

    auto result = scan(r);
    EXPECT_TRUE(result.log.empty());
    struct Expected {
        std::string name;
        std::string key;
    };
    std::vector<Expected> const expected {
        { "App", "App32" }, { "First", "Same" }, { "Quiet", "Visible" }, { "Second", "Same" }, { "Shared", "SharedM" }, { "ΟΔΟΣ", "Sigma1" },
    };
    ASSERT_EQ(result.apps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(result.apps[i].name, expected[i].name);
        EXPECT_EQ(result.apps[i].key, expected[i].key);
    }
    // Index 4 is the HKLM "Shared" entry, whose UninstallString quotes an existing file followed
    // by /S.
    EXPECT_EQ(result.apps[4].uninstall_diagnostic.reason,
        "Standard setup uninstaller located in Local Machine (HKLM). Spawning this uninstaller will prompt for UAC elevation.");
}

// "Blank" holds only a space, a tab and U+3000, so Unicode white space is trimmed and the name
// counts as empty. "NoName" has a Publisher but no name, and "DwordName" has a name that is not
// text. All three are skipped.
TEST(RegistryScan, SkippedEntries)
{
    FakeRegistry r;
    entry(r, Hive::LocalMachine, native, "Blank", " \t\u3000");
    entry(r, Hive::LocalMachine, native, "NoName", std::nullopt).values["Publisher"] = platform::string_value("P");
    entry(r, Hive::LocalMachine, native, "DwordName", std::nullopt).values["DisplayName"] = platform::dword_value(7);
    struct Component {
        char const* name;
        RegistryValue value;
        bool kept;
    };
    // Only a 4-byte Dword of 1 and a big-endian Dword of 1 hide an entry. A Dword of 0, the text
    // "1", a Qword of 1 and an 8-byte Dword are all kept.
    Component const components[] = {
        { "Dword1", platform::dword_value(1), false },
        { "BigEndian1", RegistryValue { ValueType::DwordBigEndian, { 0, 0, 0, 1 } }, false },
        { "Dword0", platform::dword_value(0), true },
        { "Text1", platform::string_value("1"), true },
        { "Qword1", platform::qword_value(1), true },
        { "LongDword", RegistryValue { ValueType::Dword, { 1, 0, 0, 0, 0, 0, 0, 0 } }, true },
    };
    std::vector<std::string> kept;
    for (auto const& c : components) {
        entry(r, Hive::LocalMachine, native, c.name, c.name).values["SystemComponent"] = c.value;
        if (c.kept)
            kept.push_back(c.name);
    }
    // The expected names are ordered the way the scan orders them: lower-cased and compared by
    // code point. That gives Dword0, LongDword, Qword1, Text1.
    std::sort(kept.begin(), kept.end(), [](auto const& a, auto const& b) { return code_point_less(to_lower(a), to_lower(b)); });
    EXPECT_EQ(names(scan(r).apps), kept);
}

// "  Tool  " trims to "Tool". A Dword version becomes nullopt, while a Publisher of only spaces
// becomes "" instead of nullopt. An ExpandString stays unexpanded. The MultiString parts are
// joined with "\n". A Binary DisplayIcon is not read as text.
TEST(RegistryScan, OptionalTexts)
{
    FakeRegistry r;
    auto& k = entry(r, Hive::CurrentUser, user, "K", "  Tool  ");
    k.values["DisplayVersion"] = platform::dword_value(3);
    k.values["Publisher"] = platform::string_value("   ");
    k.values["InstallLocation"] = platform::string_value("%ProgramFiles%\\App", ValueType::ExpandString);
    k.values["InstallDate"] = platform::multi_string_value({ "2024", "01" });
    k.values["DisplayIcon"] = platform::binary_value({ 'a', 0 });
    auto apps = scan(r).apps;
    ASSERT_EQ(apps.size(), 1u);
    auto const& app = apps[0];
    EXPECT_EQ(app.name, "Tool");
    EXPECT_EQ(app.version, std::nullopt);
    EXPECT_EQ(app.publisher, "");
    EXPECT_EQ(app.install_location, "%ProgramFiles%\\App");
    EXPECT_EQ(app.install_date, "2024\n01");
    EXPECT_EQ(app.display_icon, std::nullopt);
    EXPECT_EQ(app.uninstall_string, std::nullopt);
    EXPECT_FALSE(app.can_execute);
    EXPECT_TRUE(app.launchers.empty());
    EXPECT_EQ(app.icon_data, std::nullopt);

    // The JSON text fixes the order of the fields and shows that a missing UninstallString yields
    // can_uninstall false with its own reason.
    EXPECT_EQ(fixture::installed_apps_json_text(apps),
        R"([{"key":"K","name":"Tool","version":null,"publisher":"","install_date":"2024\n01","install_location":"%ProgramFiles%\\App",)"
        R"("uninstall_string":null,"display_icon":null,"icon_data":null,"can_execute":false,)"
        R"("uninstall_diagnostic":{"can_uninstall":false,"reason":"No uninstall command (UninstallString) registered by this application."},)"
        R"("disk_size":null,"launchers":[]}])");
}

// The order ignores case ("apple" comes before "Banana") but is otherwise by code point, so
// "Ärger" sorts after "Zebra".
TEST(RegistryScan, CodePointOrder)
{
    FakeRegistry r;
    for (auto name : { "Zebra", "Ärger", "Banana", "apple" })
        entry(r, Hive::CurrentUser, user, name, name);
    EXPECT_EQ(names(scan(r).apps), (std::vector<std::string> { "apple", "Banana", "Zebra", "Ärger" }));
}

// With an empty registry each view fails to open and logs one WARNING, in the order native, Wow,
// user. The empty app list serialises as "[]".
TEST(RegistryScan, FailingViewsAndEnumeration)
{
    FakeRegistry none;
    auto empty = scan(none);
    EXPECT_TRUE(empty.apps.empty());
    EXPECT_EQ(fixture::installed_apps_json_text(empty.apps), "[]");
    std::vector<LogLine> warnings;
    for (auto const& path : { native, wow, user })
        warnings.push_back({ "WARNING", "query_uninstall_registry", "Could not open subkey " + path + ": The system cannot find the file specified. (os error 2)" });
    EXPECT_EQ(empty.log, warnings);

    FakeRegistry r;
    entry(r, Hive::LocalMachine, native, "A", "A");
    entry(r, Hive::LocalMachine, native, "B", "B");
    entry(r, Hive::LocalMachine, native, "C", "C");
    // Enumeration failing at index 1 loses only "B" and the scan goes on to "C". A Wow view whose
    // enumeration always fails ends without apps or log lines, and the user view is still read.
    r.key(Hive::LocalMachine, native).failing_indexes = { 1 };
    r.key(Hive::LocalMachine, wow).fails_forever = true;
    entry(r, Hive::CurrentUser, user, "D", "D");
    auto result = scan(r);
    EXPECT_EQ(names(result.apps), (std::vector<std::string> { "A", "C", "D" }));
    EXPECT_TRUE(result.log.empty());
}

// Acme.exe is a GUI image with icon resources and acme-cli.exe is a console image. Both become
// launchers, and only the GUI one is marked main. unins000.exe is also a GUI image but does not
// appear among the launchers.
TEST(RegistryScan, RecordFromInstallFolder)
{
    TempFolder dir;
    std::string folder = dir / "Acme";
    fixture::write_bytes(folder + "/Acme.exe",
        fixture::pe_image(fixture::windows_gui,
            fixture::resource_section(0x1000, { { 3, { { 1, fixture::icon_dib(32, 1, 2, 3, 0) } } }, { 14, { { 1, fixture::icon_group({ { 32, 1 } }) } } } })));
    fixture::write_bytes(folder + "/acme-cli.exe", fixture::pe_image(fixture::windows_console));
    fixture::write_bytes(folder + "/unins000.exe", fixture::pe_image(fixture::windows_gui));

    FakeRegistry r;
    auto& k = entry(r, Hive::CurrentUser, user, "{ACME}", "Acme Editor");
    k.values["InstallLocation"] = platform::string_value(folder);
    k.values["UninstallString"] = platform::string_value(folder + "/unins000.exe");
    k.values["DisplayIcon"] = platform::string_value(dir / "missing.ico");
    auto apps = scan(r).apps;
    ASSERT_EQ(apps.size(), 1u);
    auto json = Json::parse(fixture::installed_apps_json_text(apps))[0];
    EXPECT_TRUE(json["can_execute"].get<bool>());
    // Paths are joined with the system's separator and written as JSON texts.
    auto path_json = [&](char const* name) { return dump_compact(Json(folder + platform::path_separator + name)); };
    EXPECT_EQ(dump_compact(json["launchers"]),
        R"([{"name":"Acme.exe","path":)" + path_json("Acme.exe") + R"(,"is_main":true,"is_cli":false},)"
        R"({"name":"acme-cli.exe","path":)" + path_json("acme-cli.exe") + R"(,"is_main":false,"is_cli":true}])");
    // The HKCU entry gets the user-permission reason, while an HKLM entry gets the UAC one.
    EXPECT_EQ(json["uninstall_diagnostic"]["reason"], "User-specific setup uninstaller (HKCU). Can be run with current user permissions.");
    // The missing icon file falls back to the main executable's own 32 × 32 icon.
    ASSERT_TRUE(json["icon_data"].is_string());
    EXPECT_EQ(json["icon_data"].get<std::string>().size(), 5558u);
}
