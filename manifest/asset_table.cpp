/*
 * Looks up and decompresses the files embedded by the generated asset table. A request path is
 * normalized to a table key and matched by a linear scan. The match is decoded with Brotli into a
 * buffer of the recorded size and paired with a content type chosen from the key's extension.
 */
#include "manifest/asset_table.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

namespace vantrel {

std::string asset_key(std::string_view request_path)
{
    auto end = request_path.find_first_of("?#");
    if (end != std::string_view::npos)
        request_path = request_path.substr(0, end);
    std::string key;
    if (!request_path.starts_with('/'))
        key.push_back('/');
    key.append(request_path);
    return key;
}

// Matches by suffix in table order, so the first matching extension wins; unknown extensions fall
// back to application/octet-stream.
std::string_view content_type_for(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> types { {
        { ".html", "text/html" },
        { ".js", "text/javascript" },
        { ".wasm", "application/wasm" },
        { ".css", "text/css" },
        { ".png", "image/png" },
        { ".svg", "image/svg+xml" },
        { ".json", "application/json" },
        { ".woff2", "font/woff2" },
        { ".ico", "image/x-icon" },
    } };
    for (auto const& [extension, type] : types) {
        if (path.ends_with(extension))
            return type;
    }
    return "application/octet-stream";
}

std::optional<Asset> find_asset(std::string_view request_path)
{
    auto key = asset_key(request_path);
    for (auto const& entry : asset_entries()) {
        if (entry.path != key)
            continue;
        Asset asset { std::vector<unsigned char>(entry.size), content_type_for(key) };
        std::size_t decoded = entry.size;
        auto status = BrotliDecoderDecompress(entry.compressed.size(), entry.compressed.data(), &decoded, asset.bytes.data());
        // A failed decode, or a length other than the recorded one, yields nothing rather than a
        // truncated file.
        if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size)
            return std::nullopt;
        return asset;
    }
    return std::nullopt;
}

}
