#pragma once

#include <cstdint>
#include <span>

namespace vantrel {

// The application icon, a blue folder with six coloured tiles, as 32 x 32 straight-alpha RGBA
// (4,096 bytes, rows top to bottom).
std::span<std::uint8_t const> default_window_icon_rgba();

}
