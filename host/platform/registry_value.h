#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

// Values as the registry stores them, for writers of keys and for fixtures.

// UTF-16LE with the terminating zero counted in the data.
RegistryValue string_value(std::string_view text, ValueType type = ValueType::String);

// Each text with its zero, then the closing zero of the list.
RegistryValue multi_string_value(std::vector<std::string> const& texts);

RegistryValue dword_value(std::uint32_t number);
RegistryValue qword_value(std::uint64_t number);
RegistryValue binary_value(std::vector<std::uint8_t> bytes, ValueType type = ValueType::Binary);

bool operator==(RegistryValue const& a, RegistryValue const& b);

}
