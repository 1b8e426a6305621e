#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel {

// The code point starting at `pos` in UTF-8 text, advancing `pos` past it; a malformed byte gives
// U+FFFD and advances by one.
char32_t decode_utf8_at(std::string_view text, std::size_t& pos);

// Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no surrogate, nothing
// above U+10FFFF.
bool is_valid_utf8(std::string_view text);

}
