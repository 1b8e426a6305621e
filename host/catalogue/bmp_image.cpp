/*
 * Turns decoded icon pixels into an uncompressed BMP file and then a base64 data URL. The pixel
 * bytes pass through apply_alpha_rule, are copied unchanged after a 54-byte header by bmp_image,
 * and the whole file is encoded by bmp_data_url.
 */
#include "catalogue/bmp_image.h"

#include "text/base64.h"

#include <algorithm>

namespace vantrel {

namespace {

// The 14-byte file header and the 40-byte info header; the pixel bytes start right after them.
constexpr std::uint32_t headers_size = 14 + 40;

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}

void apply_alpha_rule(std::vector<std::uint8_t>& bgra)
{
    // Whole pixels at a time, which the compiler turns into wide operations.
    std::size_t pixels = bgra.size() / 4;
    std::uint8_t any_alpha = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        any_alpha |= bgra[4 * i + 3];
    // A single nonzero alpha byte anywhere leaves the whole buffer as drawn: alphas 0,0,0 become
    // 255,255,255, while 0,128,0 stay.
    if (any_alpha != 0)
        return;
    for (std::size_t i = 0; i < pixels; ++i)
        bgra[4 * i + 3] = 255;
}

std::vector<std::uint8_t> bmp_image(platform::IconPixels const& icon)
{
    auto pixel_bytes = static_cast<std::uint32_t>(icon.bgra.size());
    std::vector<std::uint8_t> out;
    out.reserve(headers_size + pixel_bytes);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, headers_size + pixel_bytes);
    put_u16(out, 0);
    put_u16(out, 0);
    put_u32(out, headers_size);
    put_u32(out, 40);
    put_u32(out, static_cast<std::uint32_t>(icon.width));
    // A negative height marks the rows as top-down; the cast keeps its two's-complement bits.
    put_u32(out, static_cast<std::uint32_t>(-icon.height));
    put_u16(out, 1);
    put_u16(out, 32);
    put_u32(out, 0);
    put_u32(out, pixel_bytes);
    for (int i = 0; i < 4; ++i)
        put_u32(out, 0);
    out.insert(out.end(), icon.bgra.begin(), icon.bgra.end());
    return out;
}

std::string bmp_data_url(std::vector<std::uint8_t> const& image)
{
    constexpr std::string_view prefix = "data:image/bmp;base64,";
    std::string url;
    // Base64 needs 4 characters for each started group of 3 bytes: a 32x32 icon is a 4150-byte
    // file and takes 5536 characters after the prefix.
    url.reserve(prefix.size() + (image.size() + 2) / 3 * 4);
    url.append(prefix);
    base64_append(url, image);
    return url;
}

}
