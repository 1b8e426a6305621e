/*
 * Exposes the embedded 32 x 32 RGBA icon bytes as a read-only span over static storage.
 */
#include "manifest/app_icon.h"

#include <array>

namespace vantrel {

namespace {

// Drawn by manifest/icon/draw_icon.py.
constexpr std::array<std::uint8_t, 32 * 32 * 4> pixels {
#include "manifest/icon/app_icon_32.inc"
};

}

std::span<std::uint8_t const> default_window_icon_rgba()
{
    return pixels;
}

}
