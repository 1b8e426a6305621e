#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantrel {

// Standard alphabet with "+" and "/", "=" padding, no line breaks.
std::string base64_encode(std::span<std::uint8_t const> bytes);

}
