/*
 * Converts among UTF-8, UTF-16 code units and little-endian UTF-16 bytes without ICU. Reading
 * UTF-8 goes through decode_utf8_at, and writing it goes through append_utf8. No call fails on bad
 * input: an unpaired surrogate or a malformed sequence becomes U+FFFD, and an odd trailing byte is
 * dropped.
 */
#include "text/utf16.h"

#include "support/utf8.h"

namespace vantrel {

namespace {

void append_utf8(std::string& out, char32_t cp)
{
    // Expects a scalar value no higher than U+10FFFF. Its callers here pass only non-surrogate
    // units, joined pairs or U+FFFD.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr char32_t replacement = 0xFFFD;

}

std::string utf16_to_utf8(std::u16string_view units)
{
    std::string out;
    // One byte per unit is only a first guess: units above 0x7F take two or three bytes, and the
    // string grows as needed.
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                char32_t low = units[++i];
                // A high surrogate followed by a low one joins into one code point: 0xD83D 0xDE00
                // give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            } else {
                append_utf8(out, replacement);
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            append_utf8(out, replacement);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

std::u16string utf16le_bytes_to_units(std::span<std::uint8_t const> bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return units;
}

std::u16string utf8_to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    auto push = [&](char32_t cp) {
        if (cp >= 0x10000) {
            // A code point above U+FFFF splits into a pair: 0x1F600 minus 0x10000 is 0xF600, which
            // gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    };
    for (std::size_t pos = 0; pos < text.size();)
        push(decode_utf8_at(text, pos));
    return out;
}

std::vector<std::uint8_t> utf16_units_to_le_bytes(std::u16string_view units)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

}
