#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The target as folder names are compared with it: lowercased, the company and product words
// removed and white space collapsed; the whole lowercased target when nothing would be left.
std::string cleaned_leftover_target(std::string_view target);

// Whether a folder name (already lowercased) is named after the target (an application or a
// publisher name): the cleaned target as a whole word of it, or the whole name when the cleaned
// target is shorter than 3 bytes.
bool matches_leftover_name(std::string_view folder_name, std::string_view target);

}
