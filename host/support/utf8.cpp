/*
 * Decodes UTF-8 one code point at a time, and validates whole strings with the same decoder:
 * is_valid_utf8 steps over ASCII bytes itself and hands every other byte to decode_utf8_at.
 */
#include "support/utf8.h"

namespace vantrel {

char32_t decode_utf8_at(std::string_view text, std::size_t& pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    // The high bits of the lead byte give the length, e.g. 0xE2 is 1110xxxx, so 3; a continuation
    // byte or 0xF8 and above gives 0. The caller keeps pos below text.size().
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(pos + k);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // For example, 0xC0 0x80 decodes to 0 in two bytes, which is below 0x80, so it yields U+FFFD
    // and advances one byte.
    bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return cp;
}

bool is_valid_utf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        // A malformed sequence decodes as U+FFFD one byte long; a real U+FFFD takes three.
        std::size_t start = pos;
        if (decode_utf8_at(text, pos) == 0xFFFD && pos == start + 1)
            return false;
    }
    return true;
}

}
