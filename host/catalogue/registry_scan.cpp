#include "catalogue/registry_scan.h"

#include "catalogue/executable_discovery.h"
#include "catalogue/icon_data.h"
#include "catalogue/registry_values.h"
#include "catalogue/uninstall_diagnostic.h"
#include "text/unicode.h"
#include "text/utf16.h"

#include <algorithm>
#include <array>

namespace vantrel {

using platform::Hive;

namespace {

// The machine's native view, the view of 32-bit programs, the user's view: the order in which a
// display name's first entry wins.
constexpr std::array<UninstallView, 3> views { {
    { Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true },
    { Hive::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true },
    { Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false },
} };

// A view whose key vanishes while it is read fails at every index without ever reporting its end.
constexpr std::uint32_t give_up_after_failures = 64;

// The name buffer holds 2,048 UTF-16 units, its terminating NUL included.
constexpr std::size_t longest_subkey_name = 2047;

InstalledApp build_record(platform::FileCache& files, std::string const& key, std::string name, platform::RegistryKey const& entry, bool machine)
{
    InstalledApp app;
    app.key = key;
    app.name = std::move(name);
    app.version = read_trimmed_text(entry, "DisplayVersion");
    app.publisher = read_trimmed_text(entry, "Publisher");
    app.install_date = read_trimmed_text(entry, "InstallDate");
    app.install_location = read_trimmed_text(entry, "InstallLocation");
    app.uninstall_string = read_trimmed_text(entry, "UninstallString");
    app.display_icon = read_trimmed_text(entry, "DisplayIcon");

    app.launchers = discover_launchers(files, app.install_location.value_or(""), app.display_icon, app.name);
    std::optional<std::string> main_executable;
    if (!app.launchers.empty())
        main_executable = app.launchers.front().path;
    app.can_execute = main_executable.has_value();
    app.uninstall_diagnostic = diagnose_uninstall(files, app.uninstall_string, app.install_location, machine);
    app.icon_data = icon_data_with_main(files, app.display_icon, main_executable);
    // The entry's files are done with; the kinds stay known for the rest of the scan.
    files.close_files();
    return app;
}

}

void query_uninstall_registry(platform::Registry& registry, UninstallView const& view, CatalogueMap& catalogue,
    platform::FileCache& files, LogWriter const& log)
{
    auto view_key = registry.open_key(view.hive, view.path);
    if (!view_key) {
        log("WARNING", "query_uninstall_registry", "Could not open subkey " + std::string(view.path) + ": " + view_key.error().message);
        return;
    }
    std::uint32_t failures = 0;
    for (std::uint32_t index = 0;; ++index) {
        auto name = (*view_key)->subkey_name(index);
        if (!name) {
            if (name.error().code == platform::registry_no_more_items || ++failures >= give_up_after_failures)
                return;
            continue;
        }
        failures = 0;
        if (utf8_to_utf16(*name).size() > longest_subkey_name)
            continue;
        auto entry = (*view_key)->open_subkey(*name);
        if (!entry)
            continue;
        auto display_name = read_trimmed_text(**entry, "DisplayName");
        if (!display_name || display_name->empty())
            continue;
        if (auto component = (*entry)->value("SystemComponent"); component && is_system_component(*component))
            continue;
        // The entry seen first keeps its name; checking before building saves the file-system work.
        std::string map_key = to_lower(*display_name);
        if (catalogue.contains(map_key))
            continue;
        catalogue.emplace(std::move(map_key), build_record(files, *name, std::move(*display_name), **entry, view.machine));
    }
}

std::vector<InstalledApp> get_installed_apps(platform::Registry& registry, LogWriter const& log)
{
    CatalogueMap catalogue;
    platform::FileCache files;
    for (auto const& view : views)
        query_uninstall_registry(registry, view, catalogue, files, log);
    std::vector<InstalledApp> apps;
    apps.reserve(catalogue.size());
    for (auto& [key, app] : catalogue)
        apps.push_back(std::move(app));
    return apps;
}

}
