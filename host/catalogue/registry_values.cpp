/*
 * Reads registry string values as UTF-8 text, trying a byte-by-byte ASCII pass before the general
 * UTF-16 conversion, and tests DWORD flags of either byte order; read_trimmed_text chains the
 * lookup, the conversion and the trimming.
 */
#include "catalogue/registry_values.h"

#include "text/unicode.h"
#include "text/utf16.h"

namespace vantrel {

using platform::ValueType;

namespace {

// The same conversion for the common case of UTF-16 units that are all ASCII, without the detour
// through a UTF-16 string; nothing for any other text.
std::optional<std::string> ascii_text(platform::RegistryValue const& value)
{
    auto const& d = value.data;
    std::size_t units = d.size() / 2;
    // Trailing NUL units go first: bytes 41 00 42 00 00 00 give 3 units, then 2, and the text
    // "AB".
    while (units > 0 && d[2 * units - 2] == 0 && d[2 * units - 1] == 0)
        --units;
    std::string text(units, '\0');
    for (std::size_t i = 0; i < units; ++i) {
        if (d[2 * i + 1] != 0 || d[2 * i] >= 0x80)
            return std::nullopt;
        char c = static_cast<char>(d[2 * i]);
        // Only a multi-string's inner separators become line feeds; a NUL inside another type
        // stays in the text.
        text[i] = c == '\0' && value.type == ValueType::MultiString ? '\n' : c;
    }
    return text;
}

}

std::optional<std::string> registry_text(platform::RegistryValue const& value)
{
    if (value.type != ValueType::String && value.type != ValueType::ExpandString && value.type != ValueType::MultiString)
        return std::nullopt;
    // Non-ASCII text falls through to the full conversion, which strips and joins the same way.
    if (auto ascii = ascii_text(value))
        return ascii;
    std::u16string units = utf16le_bytes_to_units(value.data);
    while (!units.empty() && units.back() == u'\0')
        units.pop_back();
    if (value.type == ValueType::MultiString) {
        for (auto& unit : units) {
            if (unit == u'\0')
                unit = u'\n';
        }
    }
    return utf16_to_utf8(units);
}

bool is_system_component(platform::RegistryValue const& value)
{
    if (value.data.size() != 4)
        return false;
    auto const& d = value.data;
    if (value.type == ValueType::Dword)
        return (d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<std::uint32_t>(d[3]) << 24)) == 1;
    if (value.type == ValueType::DwordBigEndian)
        return (d[3] | (d[2] << 8) | (d[1] << 16) | (static_cast<std::uint32_t>(d[0]) << 24)) == 1;
    return false;
}

std::optional<std::string> read_trimmed_text(platform::RegistryKey const& key, std::string_view name)
{
    auto value = key.value(name);
    if (!value)
        return std::nullopt;
    auto text = registry_text(*value);
    if (!text)
        return std::nullopt;
    // A value that trims to nothing gives an empty string, not none, so callers must test for
    // emptiness themselves.
    return std::string(trim_white_space(*text));
}

}
