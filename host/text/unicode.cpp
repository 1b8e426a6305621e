/*
 * Classifies code points through ICU's character properties. Case conversion and repair of
 * malformed text go through an ICU UnicodeString and back. trim_white_space decodes with
 * decode_utf8_at instead, so it returns a view into its input and copies nothing.
 */
#include "text/unicode.h"

#include "support/utf8.h"

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace vantrel {

bool is_white_space(char32_t cp)
{
    return u_isUWhiteSpace(static_cast<UChar32>(cp));
}

bool is_numeric(char32_t cp)
{
    auto type = u_charType(static_cast<UChar32>(cp));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string_view trim_white_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_white_space(decode_utf8_at(text, next)))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the lead byte of the last character and decode it forward.
        std::size_t lead = end - 1;
        // At most three steps back, because a UTF-8 character is at most four bytes long; the loop
        // never goes before begin.
        while (lead > begin && end - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
            --lead;
        std::size_t next = lead;
        char32_t cp = decode_utf8_at(text, next);
        // When the forward decode stops short of end or gives U+FFFD, the tail is malformed; it is
        // kept, and trimming stops there.
        if (next != end || cp == 0xFFFD || !is_white_space(cp))
            break;
        end = lead;
    }
    return text.substr(begin, end - begin);
}

namespace {

std::string to_utf8(icu::UnicodeString const& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString from_utf8(std::string_view text)
{
    // ICU takes an int32_t length. fromUTF8 turns malformed sequences into U+FFFD, and
    // to_valid_utf8 relies on that.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}

std::string to_valid_utf8(std::string_view bytes)
{
    return to_utf8(from_utf8(bytes));
}

std::string to_lower(std::string_view text)
{
    // ASCII text lowercases to ASCII under the full mapping too, without ICU's conversions; the
    // running test lowercases every process name each time it is asked.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string lower(text);
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return lower;
    }
    // The root locale gives language-neutral mappings, so the result does not change with the
    // user's locale.
    return to_utf8(from_utf8(text).toLower(icu::Locale::getRoot()));
}

std::string to_upper(std::string_view text)
{
    return to_utf8(from_utf8(text).toUpper(icu::Locale::getRoot()));
}

bool code_point_less(std::string_view a, std::string_view b)
{
    // The bytes are compared as unsigned because plain char may be signed, and then lead bytes
    // above 0x7F would sort before ASCII.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}
