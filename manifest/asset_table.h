#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One embedded file: its request path and its Brotli stream.
struct AssetEntry {
    std::string_view path;
    std::span<unsigned char const> compressed;
    std::size_t size;
};

struct Asset {
    std::vector<unsigned char> bytes;
    std::string_view content_type;
};

// The generated table of the interface's files.
std::span<AssetEntry const> asset_entries();

// The key for a page's request: query and fragment dropped, "index.html" is "/index.html".
std::string asset_key(std::string_view request_path);

// The decompressed file for a request path, or nothing when the table has no entry.
std::optional<Asset> find_asset(std::string_view request_path);

std::string_view content_type_for(std::string_view path);

}
