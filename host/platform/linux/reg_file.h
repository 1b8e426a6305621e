#pragma once

#include "platform/registry.h"
#include "support/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

// The hive file format: a ".reg" export ("Windows Registry Editor Version 5.00"), one section per key
// with its values below it. Read as UTF-16LE with a byte-order mark or as UTF-8; written as UTF-8.

// "" names the key's default value, written "@".
using HiveValue = NamedValue;

struct HiveKey {
    std::string path; // below the hive's root, components joined by "\"; "" is the root itself
    std::vector<HiveValue> values;
};

// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER", also the hive file's name without ".reg".
std::string_view hive_root_name(Hive hive);

// Every key in order, each with its values. A text value that the quoted form cannot carry exactly
// (no terminating zero, an inner zero, a line break, unpaired surrogates) is written as hex(1) bytes.
std::string format_hive(Hive hive, std::span<HiveKey const> keys);

// The keys in file order; a repeated section or value name appears as often as the file has it.
// Anything the format does not allow fails the whole file, with the line number in the message.
Result<std::vector<HiveKey>> parse_hive(Hive hive, std::span<std::uint8_t const> bytes);

}
