#pragma once

#include "platform/linux/reg_file.h"
#include "platform/registry.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

namespace vantrel::platform {

// A hive exported by hand from a whole machine can run to hundreds of MiB; a longer file is none.
inline constexpr std::size_t most_hive_bytes = 512 * 1024 * 1024;

// The registry of this system: each hive is a ".reg" file in one folder, HKEY_LOCAL_MACHINE.reg and
// HKEY_CURRENT_USER.reg. A missing file is an empty hive. A hive is read at first use and again
// whenever its file changes on disk, so fixtures written between calls are seen. A malformed file,
// one longer than `most_hive_bytes`, and anything at the name that is no regular file (a pipe, a
// device, a folder, a link loop) is reported on standard error and as a warning, once for each
// version of the file, and read as an empty hive that refuses writes, so nothing it holds is lost
// and nothing but a regular file is ever replaced.
//
// `system_registry()` serves the folder $VANTREL_REGISTRY_DIR, else $XDG_DATA_HOME/vantrel/registry
// (~/.local/share/vantrel/registry), chosen at its first use. Tests either set VANTREL_REGISTRY_DIR to a
// temporary folder before the first use, or construct a RegistryStore on a folder of their own; hive
// files for fixtures are written with `write_hive_file`.
class RegistryStore final : public Registry {
public:
    explicit RegistryStore(std::filesystem::path folder);

    Result<std::unique_ptr<RegistryKey>> open_key(Hive hive, std::string_view path) override;
    Result<void> set_values(Hive hive, std::string_view path, std::span<NamedValue const> values) override;
    void send_warnings_to(RegistryWarning warn) override;

    struct KeyNode {
        std::string name;
        std::vector<HiveValue> values;
        std::map<std::u16string, KeyNode> subkeys; // by name key: the order Windows lists them in
    };

private:
    // What tells one version of a hive file from the next. The inode changes with every whole-file
    // replacement, which file times alone, a few milliseconds coarse, can miss.
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified_seconds = 0;
        std::int64_t modified_nanoseconds = 0;
        bool operator==(FileStamp const&) const = default;
    };

    struct HiveState {
        std::optional<FileStamp> stamp;
        // Replaced whole by a change or a new file: open keys keep the version they were opened on.
        std::shared_ptr<KeyNode const> root = std::make_shared<KeyNode const>();
        bool writable = true;
    };

    std::filesystem::path hive_path(Hive hive) const;
    HiveState& current(Hive hive);
    // Writes the changed tree to the hive file, then takes it as the hive's state.
    Result<void> replace_hive(Hive hive, HiveState& state, KeyNode changed);
    Result<void> change_values(Hive hive, std::string_view path, std::span<NamedValue const> values);
    // On standard error at once; to the warning sink by `tell_warnings`.
    void note_warning(std::string message);
    // Hands the warnings not told yet to the sink, when there is one; called without the lock held.
    void tell_warnings();

    std::filesystem::path m_folder;
    std::mutex m_mutex;
    std::array<HiveState, 2> m_hives;
    RegistryWarning m_warn;
    std::vector<std::string> m_untold;
};

// The folder `system_registry()` uses, from the environment as it is now.
std::filesystem::path default_registry_folder();

// Writes a whole hive file into `folder` (created when missing), as the store itself writes it.
Result<void> write_hive_file(std::filesystem::path const& folder, Hive hive, std::span<HiveKey const> keys);

}
