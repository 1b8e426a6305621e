#pragma once

#include "platform/file_cache.h"
#include "support/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::platform {

// An icon's colour bitmap: 4 bytes per pixel in the order blue, green, red, alpha, rows from top to
// bottom without padding.
struct IconPixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bgra;
};

// The desktop's large icon for an existing file or folder; what it reads of the file system goes
// through the scan's cache.
Result<IconPixels> shell_icon_pixels(std::string const& path, FileCache& files);

}
