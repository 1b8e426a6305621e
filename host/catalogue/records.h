#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One candidate executable of an application.
struct AppLauncher {
    std::string name;
    std::string path;
    bool is_main = false;
    bool is_cli = false;
};

struct UninstallDiagnostic {
    bool can_uninstall = false;
    std::optional<std::string> reason;
};

// One installed application of the catalogue.
struct InstalledApp {
    std::string key;
    std::string name;
    std::optional<std::string> version;
    std::optional<std::string> publisher;
    std::optional<std::string> install_date;
    std::optional<std::string> install_location;
    std::optional<std::string> uninstall_string;
    std::optional<std::string> display_icon;
    std::optional<std::string> icon_data;
    bool can_execute = false;
    UninstallDiagnostic uninstall_diagnostic;
    std::optional<std::uint64_t> disk_size;
    std::vector<AppLauncher> launchers;
};

// The records as one compact JSON array, written in one pass: keys in field order, absent values as
// null, texts escaped as the JSON library escapes them. The text goes to `put` in pieces of some tens
// of kilobytes, in order.
void write_installed_apps_json(std::vector<InstalledApp> const& apps, std::function<void(std::string_view)> const& put);

}
