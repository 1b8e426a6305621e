#pragma once

#include "support/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

enum class Hive {
    LocalMachine,
    CurrentUser,
};

// Value types by their registry numbers.
enum class ValueType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    Qword = 11,
};

// A value as stored: its type and raw bytes (texts as UTF-16LE, as the registry keeps them).
struct RegistryValue {
    ValueType type = ValueType::None;
    std::vector<std::uint8_t> data;
};

// A value with its name; "" names the key's default value.
struct NamedValue {
    std::string name;
    RegistryValue value;
};

// Error codes of registry operations, with the registry's meanings.
inline constexpr int registry_file_not_found = 2;
inline constexpr int registry_access_denied = 5;
inline constexpr int registry_no_more_items = 259;

class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    // The name of the subkey at this index in a stable order; `registry_no_more_items` past the end.
    virtual Result<std::string> subkey_name(std::uint32_t index) const = 0;

    // `registry_file_not_found` when the key has no such value.
    virtual Result<RegistryValue> value(std::string_view name) const = 0;

    // A subkey by its name (one component), relative to this key; `registry_file_not_found` when
    // there is none.
    virtual Result<std::unique_ptr<RegistryKey>> open_subkey(std::string_view name) const = 0;
};

// Where a registry tells, in a log line's words, what keeps it from reading its own data.
using RegistryWarning = std::function<void(std::string const& message)>;

class Registry {
public:
    virtual ~Registry() = default;

    // Key paths use "\" between components and are matched without regard to letter case.
    virtual Result<std::unique_ptr<RegistryKey>> open_key(Hive hive, std::string_view path) = 0;

    // Creates the key and its parents when missing, then sets each value on it; a value whose name
    // matches without regard to case is replaced. The Windows form creates or opens the key and sets
    // the values one by one. Where the registry is a file, the key and all its values are one write
    // of it, whole or not at all, and a call that changes nothing writes nothing.
    virtual Result<void> set_values(Hive hive, std::string_view path, std::span<NamedValue const> values) = 0;

    // Hands the sink the warnings found so far and, from then on, each one as it is found, outside the
    // registry's own lock, so that the sink may use the registry. The system's registry keeps its hives
    // itself and has nothing to tell; where the registry is a file, a hive file it cannot read is told.
    virtual void send_warnings_to(RegistryWarning) { }
};

// The process's registry.
Registry& system_registry();

}
