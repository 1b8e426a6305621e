/*
 * Builds registry values in their stored byte form. Texts pass through utf8_to_utf16 and are
 * written as little-endian UTF-16 units, each followed by a zero unit; numbers are written as
 * little-endian bytes of a fixed width. Equality compares the type and the raw bytes.
 */
#include "platform/registry_value.h"

#include "text/utf16.h"

namespace vantrel::platform {

namespace {

void append_unit(std::vector<std::uint8_t>& out, char16_t unit)
{
    // Low byte first, so the unit 0x00E9 is written as E9 then 00.
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

void append_text(std::vector<std::uint8_t>& out, std::string_view text)
{
    for (char16_t unit : utf8_to_utf16(text))
        append_unit(out, unit);
    append_unit(out, 0);
}

void append_little_endian(std::vector<std::uint8_t>& out, std::uint64_t number, int bytes)
{
    // Each step keeps the low byte of the shifted number, so a width of 4 drops any higher bytes;
    // the dword 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
}

}

RegistryValue string_value(std::string_view text, ValueType type)
{
    RegistryValue value { type, {} };
    append_text(value.data, text);
    return value;
}

RegistryValue multi_string_value(std::vector<std::string> const& texts)
{
    RegistryValue value { ValueType::MultiString, {} };
    for (auto const& text : texts)
        append_text(value.data, text);
    // The list's zero follows each text's own zero, so {"a"} gives 61 00 00 00 00 00, and an empty
    // list gives only 00 00.
    append_unit(value.data, 0);
    return value;
}

RegistryValue dword_value(std::uint32_t number)
{
    RegistryValue value { ValueType::Dword, {} };
    append_little_endian(value.data, number, 4);
    return value;
}

RegistryValue qword_value(std::uint64_t number)
{
    RegistryValue value { ValueType::Qword, {} };
    append_little_endian(value.data, number, 8);
    return value;
}

RegistryValue binary_value(std::vector<std::uint8_t> bytes, ValueType type)
{
    return RegistryValue { type, std::move(bytes) };
}

bool operator==(RegistryValue const& a, RegistryValue const& b)
{
    // A dword 1 and a qword 1 differ in both type and length, so they compare unequal.
    return a.type == b.type && a.data == b.data;
}

}
