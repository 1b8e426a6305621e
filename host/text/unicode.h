#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The Unicode White_Space property.
bool is_white_space(char32_t cp);

// Any Unicode number: decimal digits, letter numbers and other numbers (Nd, Nl, No).
bool is_numeric(char32_t cp);

// Removes White_Space characters from both ends and nothing else.
std::string_view trim_white_space(std::string_view text);

// The bytes as UTF-8 text: each malformed sequence becomes one U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// The full Unicode case mappings of every character (context-sensitive, e.g. a final capital sigma
// becomes the final small sigma). Malformed UTF-8 becomes U+FFFD.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// Order by UTF-8 bytes, which is code-point order; a proper prefix comes first.
bool code_point_less(std::string_view a, std::string_view b);

struct CodePointLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return code_point_less(a, b); }
};

inline bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

}
