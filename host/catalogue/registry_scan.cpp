#include "catalogue/registry_scan.h"

#include "catalogue/executable_discovery.h"
#include "catalogue/icon_data.h"
#include "catalogue/registry_values.h"
#include "catalogue/spread_work.h"
#include "catalogue/uninstall_diagnostic.h"
#include "text/unicode.h"
#include "text/utf16.h"

#include <algorithm>
#include <array>
#include <map>

namespace vantrel {

using platform::Hive;

namespace {

struct UninstallView {
    platform::Hive hive;
    std::string_view path;
    bool machine;
};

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

// A record read from its entry, waiting for its file-system facts.
struct Pending {
    InstalledApp app;
    bool machine;
};

// Records by lower-cased display name; a record stays where it is put while later ones are added.
using CatalogueMap = std::map<std::string, Pending, CodePointLess>;

// What the entry's own values tell; the file-system facts come later.
Pending read_record(std::string const& key, std::string name, platform::RegistryKey const& entry, bool machine)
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
    return { std::move(app), machine };
}

// The launchers, the uninstall diagnostic and the icon: what the record's files tell.
void add_file_facts(InstalledApp& app, bool machine, platform::FileCache& files)
{
    app.launchers = discover_launchers(files, app.install_location.value_or(""), app.display_icon, app.name);
    std::optional<std::string> main_executable;
    if (!app.launchers.empty())
        main_executable = app.launchers.front().path;
    app.can_execute = main_executable.has_value();
    app.uninstall_diagnostic = diagnose_uninstall(files, app.uninstall_string, app.install_location, machine);
    app.icon_data = icon_data_with_main(files, app.display_icon, main_executable);
    // The entry's files are done with; the kinds stay known for the rest of the scan.
    files.close_files();
}

// Adds the visible entries of one view whose lower-cased display name the map does not hold yet,
// and hands their file-system work on as soon as each is added: the first entry of a name is final.
void query_uninstall_registry(platform::Registry& registry, UninstallView const& view, CatalogueMap& catalogue, SpreadWork& file_work,
    LogWriter const& log)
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
        // The entry seen first keeps its name; the file-system work is done for the winners only.
        std::string map_key = to_lower(*display_name);
        if (catalogue.contains(map_key))
            continue;
        auto added = catalogue.emplace(std::move(map_key), read_record(*name, std::move(*display_name), **entry, view.machine)).first;
        Pending& record = added->second;
        file_work.add([&record](platform::FileCache& files) { add_file_facts(record.app, record.machine, files); });
    }
}

}

std::vector<InstalledApp> get_installed_apps(platform::Registry& registry, LogWriter const& log)
{
    CatalogueMap catalogue;
    // The records' files are independent of one another: their reads are spread over a few threads
    // while the registry is still being walked.
    platform::PathKinds kinds;
    SpreadWork file_work(kinds);
    for (auto const& view : views)
        query_uninstall_registry(registry, view, catalogue, file_work, log);
    file_work.finish();
    std::vector<InstalledApp> apps;
    apps.reserve(catalogue.size());
    for (auto& [key, record] : catalogue)
        apps.push_back(std::move(record.app));
    return apps;
}

}
