#pragma once

// The machine the catalogue benchmark scans and the answer test compares: `count` Uninstall entries,
// each with an install folder of three executables (the main one, a console tool and a helper), the
// main one carrying its own 32 × 32 icon. The entries take turns through a few forms, so that one
// answer covers the paths the scan can take: the icon named by DisplayIcon, or found through the main
// executable when DisplayIcon names nothing or a missing file, the three views, a name the later view
// loses, a hidden system component, texts that JSON must escape.

#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"

#include "catalogue_fixtures.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::fixture {

constexpr int scan_fixture_forms = 7;

struct ScanFixtureFiles {
    std::vector<std::uint8_t> main_exe;
    std::vector<std::uint8_t> console_exe;
    std::vector<std::uint8_t> helper_exe;
};

inline ScanFixtureFiles scan_fixture_files()
{
    return {
        pe_image(windows_gui,
            resource_section(0x1000, { { 3, { { 1, icon_dib(32, 10, 20, 30, 0) } } }, { 14, { { 1, icon_group({ { 32, 1 } }) } } } })),
        pe_image(windows_console),
        pe_image(windows_gui),
    };
}

// Writes the hives into `root`/registry and the install folders into `root`/apps; answers how many
// records the scan finds, or nothing when a hive could not be written.
inline std::optional<int> write_scan_fixture(std::string const& root, int count)
{
    auto const files = scan_fixture_files();
    std::string const native = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    std::string const wow = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    std::string const user = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    std::vector<platform::HiveKey> machine;
    std::vector<platform::HiveKey> current_user;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        std::string folder = root + "/apps/" + n;
        int form = i % scan_fixture_forms;
        write_bytes(folder + "/product.exe", files.main_exe);
        write_bytes(folder + "/product-cli.exe", files.console_exe);
        write_bytes(folder + "/helper.exe", files.helper_exe);

        std::string name = "Product " + n;
        std::string publisher = "Bench Co";
        if (form == 4) {
            name = "Prod\xC3\xBC" "ct \"" + n + "\" \\ Edition\t\xE2\x9C\x93";
            publisher = "Bench \xE6\x97\xA5\xE6\x9C\xAC Co\x01";
        }
        std::vector<platform::HiveValue> values {
            { "DisplayName", platform::string_value(name) },
            { "DisplayVersion", platform::string_value("1.0." + n) },
            { "Publisher", platform::string_value(publisher) },
            { "InstallLocation", platform::string_value(folder) },
        };
        // Form 1 names no icon and no uninstaller, form 2 an icon file that is missing: the icon
        // comes through the main executable.
        if (form == 2)
            values.push_back({ "DisplayIcon", platform::string_value(folder + "/product.ico") });
        else if (form != 1)
            values.push_back({ "DisplayIcon", platform::string_value("\"" + folder + "/product.exe\",0") });
        if (form != 1)
            values.push_back({ "UninstallString", platform::string_value("\"" + folder + "/product.exe\" /uninstall") });
        if (form == 5)
            values.push_back({ "SystemComponent", platform::dword_value(1) });
        std::string key = "{" + n + "}";
        if (form == 3)
            current_user.push_back({ user + key, values });
        else if (form == 6)
            machine.push_back({ wow + key, values });
        else
            machine.push_back({ native + key, values });
        if (form != 5)
            ++found;
        // Form 0 is also in the user's view under the same name in capitals: the machine's entry wins.
        if (form == 0) {
            auto copy = values;
            copy[0] = { "DisplayName", platform::string_value("PRODUCT " + n + " ") };
            current_user.push_back({ user + key + "-copy", copy });
        }
    }
    if (!platform::write_hive_file(root + "/registry", platform::Hive::LocalMachine, machine)
        || !platform::write_hive_file(root + "/registry", platform::Hive::CurrentUser, current_user))
        return std::nullopt;
    return found;
}

}
