#pragma once

#include "platform/file_cache.h"
#include "platform/icon_pixels.h"
#include "support/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::platform {

// The bytes of the largest square image of a PE file's first icon group: a PNG stream or an icon DIB
// (BITMAPINFOHEADER, palette, colour rows, mask rows). The file is read through the cache.
Result<std::vector<std::uint8_t>> largest_pe_icon_image(FileCache& files, std::string const& path);

// The same for an icon file (.ico): the largest square image of its directory.
Result<std::vector<std::uint8_t>> largest_icon_file_image(std::string const& path);

bool is_png_image(std::vector<std::uint8_t> const& image);

// A 1-bit icon DIB whose palette is black, then white: such an icon is made of masks alone and has
// no colour bitmap.
bool is_monochrome_icon_dib(std::vector<std::uint8_t> const& image);

// An icon DIB's colour bitmap as top-down BGRA; images of fewer than 32 bits per pixel have alpha 0,
// as the colour bitmap of such an icon has.
Result<IconPixels> decode_icon_dib(std::vector<std::uint8_t> const& image);

}
