#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantrel {

// Standard alphabet with "+" and "/", "=" padding, no line breaks.
std::string base64_encode(std::span<std::uint8_t const> bytes);

// The same encoding, appended to `out`.
void base64_append(std::string& out, std::span<std::uint8_t const> bytes);

}
