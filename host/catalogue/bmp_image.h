#pragma once

#include "platform/icon_pixels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// An icon drawn without transparency (every alpha byte 0) becomes opaque; otherwise nothing changes.
void apply_alpha_rule(std::vector<std::uint8_t>& bgra);

// An uncompressed 32-bit top-down BMP file of the pixels.
std::vector<std::uint8_t> bmp_image(platform::IconPixels const& icon);

// "data:image/bmp;base64," and the encoded image.
std::string bmp_data_url(std::vector<std::uint8_t> const& image);

}
