/*
 * Tests the installed-apps catalogue against hive files written to a temporary registry folder. It
 * covers a direct scan with get_installed_apps and the commands run end to end through a dispatch
 * host. Host wraps each dispatcher call, expects an answer and splits it into whether it resolved
 * and its JSON value. write_hives lays down both hives before a store or command reads them.
 */
#include "catalogue/registry_scan.h"
#include "log/app_log.h"
#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"
#include "support/dispatch_host.h"

#include "catalogue_fixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using fixture::TempFolder;
using platform::Hive;
using platform::HiveKey;

namespace {

// Uninstall key paths as the machine hive and the user hive spell them, differing only in case.
std::string const native = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
std::string const user = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Resolved-or-not and the value, for structured bindings.
struct Host : test_files::DispatchHost {
    std::pair<bool, Json> call(std::string name, Json args)
    {
        auto answer = DispatchHost::call(std::move(name), std::move(args));
        EXPECT_TRUE(answer.has_value());
        // A missing answer has already failed the expectation above; returning unresolved with
        // null lets the test go on.
        return answer ? std::pair { answer->resolved, answer->value } : std::pair { false, Json() };
    }
};

void write_hives(std::string const& folder, std::vector<HiveKey> const& machine, std::vector<HiveKey> const& current_user)
{
    // ASSERT inside a void helper leaves only this function, so the test carries on after a failed
    // write.
    ASSERT_TRUE(platform::write_hive_file(folder, Hive::LocalMachine, machine).ok());
    ASSERT_TRUE(platform::write_hive_file(folder, Hive::CurrentUser, current_user).ok());
}

}

TEST(CatalogueHives, ScanOfHiveFiles)
{
    TempFolder dir;
    std::string app_folder = dir / "Tools/Editor";
    // A GUI-subsystem PE image sits at the install location; the test expects this record to be
    // executable.
    fixture::write_bytes(app_folder + "/Editor.exe", fixture::pe_image(fixture::windows_gui));
    write_hives(dir / "registry",
        {
            { native + "\\Editor", { { "DisplayName", platform::string_value("Editor") }, { "InstallLocation", platform::string_value(app_folder) },
                                     { "Publisher", platform::multi_string_value({ "A", "B" }) }, { "DisplayVersion", platform::dword_value(2) } } },
            { native + "\\Hidden", { { "DisplayName", platform::string_value("Hidden") }, { "SystemComponent", platform::dword_value(1) } } },
        },
        {
            { user + "\\EditorCopy", { { "DisplayName", platform::string_value("EDITOR ") } } },
            { user + "\\Msi", { { "DisplayName", platform::string_value("Zed") }, { "UninstallString", platform::string_value("MsiExec.exe /X{1}") } } },
        });
    platform::RegistryStore store(dir / "registry");
    std::vector<std::string> log;
    auto apps = get_installed_apps(store, [&](auto, auto, std::string_view message) { log.emplace_back(message); });

    // Four keys go in and two come out. Hidden, marked SystemComponent, is not listed. EditorCopy,
    // whose name differs from Editor's only by case and a trailing space, is not listed either.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].key, "Editor");
    // A multi-string publisher is joined with newlines, and a DWORD DisplayVersion gives no
    // version.
    EXPECT_EQ(apps[0].publisher, "A\nB");
    EXPECT_EQ(apps[0].version, std::nullopt);
    EXPECT_TRUE(apps[0].can_execute);
    EXPECT_EQ(apps[1].name, "Zed");
    // Zed can be uninstalled through its MsiExec UninstallString.
    EXPECT_TRUE(apps[1].uninstall_diagnostic.can_uninstall);
    // The 32-bit view is absent from the machine hive.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Could not open subkey SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall: "
                      "The system cannot find the file specified. (os error 2)");
}

// Within a view the entry Windows enumerates first keeps the name: "Editor2" before "_Editor", since
// the registry orders subkeys by their upper-case form ("E" < "_").
TEST(CatalogueHives, DuplicateNameKeepsTheFirstInTheRegistrysOrder)
{
    TempFolder dir;
    write_hives(dir / "registry",
        {
            { native + "\\_Editor", { { "DisplayName", platform::string_value("Editor") } } },
            { native + "\\Editor2", { { "DisplayName", platform::string_value("editor") } } },
        },
        {});
    platform::RegistryStore store(dir / "registry");
    auto apps = get_installed_apps(store, [](auto, auto, auto) { });
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].key, "Editor2");
    EXPECT_EQ(apps[0].name, "editor");
}

// The whole commands through the dispatcher, on the process's registry and log.
TEST(CatalogueHives, CommandsThroughDispatcher)
{
    TempFolder dir;
    fixture::ScopedEnv registry_dir("VANTREL_REGISTRY_DIR", dir / "registry");
    init_logger(dir / "logs/app.log");
    write_hives(dir / "registry", {},
        { { user + "\\Solo", { { "DisplayName", platform::string_value("Solo") }, { "InstallLocation", platform::string_value(dir / "Solo") } } } });
    fixture::write_text(dir / "Solo/data.bin", std::string(12, 'x'));
    fixture::write_text(dir / "Solo/sub/more.bin", std::string(30, 'x'));

    Host host;
    auto [listed, apps] = host.call("get_installed_apps", nullptr);
    ASSERT_TRUE(listed);
    // The Solo record has only a name and a location, so every other field is null, launchers is
    // empty, and the reason names the missing UninstallString.
    EXPECT_EQ(dump_compact(apps),
        R"([{"key":"Solo","name":"Solo","version":null,"publisher":null,"install_date":null,"install_location":")" + (dir / "Solo")
            + R"(","uninstall_string":null,"display_icon":null,"icon_data":null,"can_execute":false,)"
              R"("uninstall_diagnostic":{"can_uninstall":false,"reason":"No uninstall command (UninstallString) registered by this application."},)"
              R"("disk_size":null,"launchers":[]}])");
    auto log = fixture::read_text(dir / "logs/app.log");
    // The machine hive written here is empty, so its Uninstall key is missing and is logged as a
    // warning.
    EXPECT_NE(log.find("[WARNING] [query_uninstall_registry]: Could not open subkey SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall: "), std::string::npos) << log;

    struct Case {
        char const* what;
        Json args;
        bool resolved;
        Json answer;
    };
    // For a folder the answer is the size of its files, 12 + 30 = 42 bytes. A blank path or a file
    // resolves to null. A missing appKey or a non-text location does not resolve.
    Case const cases[] = {
        { "a folder", { { "appKey", "" }, { "installLocation", dir / "Solo" } }, true, 42 },
        { "blank", { { "appKey", "k" }, { "installLocation", "  " } }, true, nullptr },
        { "a file", { { "appKey", "k" }, { "installLocation", dir / "Solo/data.bin" } }, true, nullptr },
        { "missing key", { { "installLocation", dir / "Solo" } }, false, nullptr },
        { "not a text", { { "appKey", "k" }, { "installLocation", 5 } }, false, nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto [resolved, answer] = host.call("calculate_app_size", c.args);
        EXPECT_EQ(resolved, c.resolved);
        // Unresolved answers carry no value worth comparing, so only resolved ones are checked.
        if (c.resolved) {
            EXPECT_EQ(answer, c.answer);
        }
    }
}
