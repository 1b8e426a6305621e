#pragma once

#include <string_view>

namespace vantrel {

// Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no surrogate, nothing
// above U+10FFFF.
bool is_valid_utf8(std::string_view text);

}
