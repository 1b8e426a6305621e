#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view units);

// Little-endian UTF-16 bytes to code units; an odd trailing byte is dropped.
std::u16string utf16le_bytes_to_units(std::span<std::uint8_t const> bytes);

// UTF-8 to UTF-16 code units; an invalid byte sequence becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

// Code units to little-endian bytes.
std::vector<std::uint8_t> utf16_units_to_le_bytes(std::u16string_view units);

}
