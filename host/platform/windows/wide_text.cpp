/*
 * Converts text between UTF-8 and the system's UTF-16, with three treatments of unpaired
 * surrogates: replaced, refused, or kept in a three-byte form. The UTF-16 side is a wchar_t text
 * reinterpreted as char16_t.
 */
#include "platform/windows/wide_text.h"

#include "text/utf16.h"

namespace vantrel::platform::windows {

namespace {

std::u16string_view units(std::wstring_view text)
{
    // This holds on Windows, where wchar_t is a 16-bit unit, and the cast below depends on it.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return { reinterpret_cast<char16_t const*>(text.data()), text.size() };
}

bool is_high_surrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls `unpaired` with the position of every surrogate that has no partner.
template<typename Visit>
void for_each_unpaired_surrogate(std::wstring_view text, Visit unpaired)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a pair, and both are skipped. In D83D DE00
        // nothing is reported; in 0041 DC00 position 1 is.
        if (is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1]))
            ++i;
        else if (is_high_surrogate(text[i]) || is_low_surrogate(text[i]))
            unpaired(i);
    }
}

}

std::wstring widen(std::string_view text)
{
    auto wide = utf8_to_utf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string narrow(std::wstring_view text)
{
    return utf16_to_utf8(units(text));
}

std::optional<std::string> narrow_strict(std::wstring_view text)
{
    bool valid = true;
    for_each_unpaired_surrogate(text, [&](std::size_t) { valid = false; });
    if (!valid)
        return std::nullopt;
    return narrow(text);
}

std::string narrow_keeping_surrogates(std::wstring_view text)
{
    std::string out;
    std::size_t done = 0;
    // Valid runs between unpaired units are converted as usual. Each unpaired unit is then written
    // as the three bytes its value would take as a UTF-8 code point.
    for_each_unpaired_surrogate(text, [&](std::size_t at) {
        out += narrow(text.substr(done, at - done));
        unsigned unit = text[at];
        // For 0xD800: 0xE0|0xD is 0xED, 0x80|(0x360&0x3F) is 0xA0, and 0x80|0 is 0x80, giving ED
        // A0 80.
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
        done = at + 1;
    });
    // Converts the tail after the last unpaired unit, or the whole text when there is none.
    return out + narrow(text.substr(done));
}

}
