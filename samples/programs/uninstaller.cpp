// A sample uninstaller: takes the Uninstall keys that name its folder as their InstallLocation out of
// the registry's hive files, then deletes that folder, itself included. What the program left in the
// user's profile stays, as real uninstallers leave it. Nothing changes when no key names the folder
// or a hive file cannot be read: each hive is rewritten whole or not at all.
#include "platform/atomic_file.h"
#include "platform/linux/reg_file.h"
#include "platform/linux/registry_store.h"
#include "platform/whole_file.h"
#include "text/utf16.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> text_of(platform::RegistryValue const& value)
{
    if (value.type != platform::ValueType::String && value.type != platform::ValueType::ExpandString)
        return std::nullopt;
    auto units = utf16le_bytes_to_units(value.data);
    while (!units.empty() && units.back() == u'\0')
        units.pop_back();
    return utf16_to_utf8(units);
}

bool names_folder(platform::HiveKey const& key, fs::path const& folder)
{
    for (auto const& value : key.values) {
        if (value.name != "InstallLocation")
            continue;
        auto location = text_of(value.value);
        std::error_code error;
        return location && fs::equivalent(*location, folder, error);
    }
    return false;
}

bool is_at_or_below(std::string const& path, std::string const& key)
{
    return path == key || (path.size() > key.size() && path.starts_with(key) && path[key.size()] == '\\');
}

struct HiveChange {
    fs::path file;
    std::string text;
};

// The hive file without the keys that name the folder, and their subkeys; nothing when none does.
Result<std::optional<HiveChange>> without_keys_of(fs::path const& registry, platform::Hive hive, fs::path const& folder)
{
    fs::path file = registry / (std::string(platform::hive_root_name(hive)) + ".reg");
    auto bytes = platform::read_whole_file(file, platform::most_hive_bytes);
    if (!bytes)
        return bytes.error();
    if (!*bytes)
        return std::optional<HiveChange>();
    std::span<std::uint8_t const> data(reinterpret_cast<std::uint8_t const*>((*bytes)->data()), (*bytes)->size());
    auto keys = platform::parse_hive(hive, data);
    if (!keys)
        return keys.error();
    std::vector<std::string> removed;
    for (auto const& key : *keys) {
        if (names_folder(key, folder))
            removed.push_back(key.path);
    }
    if (removed.empty())
        return std::optional<HiveChange>();
    std::vector<platform::HiveKey> kept;
    for (auto& key : *keys) {
        bool gone = false;
        for (auto const& path : removed)
            gone = gone || is_at_or_below(key.path, path);
        if (!gone)
            kept.push_back(std::move(key));
    }
    return std::optional<HiveChange>(HiveChange { file, platform::format_hive(hive, kept) });
}

}

int main(int, char** argv)
{
    std::error_code error;
    fs::path folder = fs::canonical("/proc/self/exe", error).parent_path();
    if (error) {
        std::cerr << argv[0] << ": cannot tell its own folder: " << error.message() << "\n";
        return 1;
    }
    fs::path registry = platform::default_registry_folder();
    std::vector<HiveChange> changes;
    for (auto hive : { platform::Hive::LocalMachine, platform::Hive::CurrentUser }) {
        auto change = without_keys_of(registry, hive, folder);
        if (!change) {
            std::cerr << argv[0] << ": nothing uninstalled: " << change.error().message << "\n";
            return 1;
        }
        if (*change)
            changes.push_back(std::move(**change));
    }
    if (changes.empty()) {
        std::cerr << argv[0] << ": nothing uninstalled: no Uninstall key in " << registry.string() << " names " << folder.string() << "\n";
        return 1;
    }
    for (auto const& change : changes) {
        if (auto written = platform::write_file_atomically(change.file, change.text); !written) {
            std::cerr << argv[0] << ": " << change.file.string() << ": " << written.error().message << "\n";
            return 1;
        }
    }
    fs::remove_all(folder, error);
    if (error) {
        std::cerr << argv[0] << ": " << folder.string() << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}
