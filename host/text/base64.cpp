#include "text/base64.h"

namespace vantrel {

std::string base64_encode(std::span<std::uint8_t const> bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* to = out.data();
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3, to += 4) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        to[0] = alphabet[n >> 18];
        to[1] = alphabet[(n >> 12) & 63];
        to[2] = alphabet[(n >> 6) & 63];
        to[3] = alphabet[n & 63];
    }
    // One or two bytes left: two or three characters, the rest stays '='.
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2)
            n |= bytes[i + 1] << 8;
        to[0] = alphabet[n >> 18];
        to[1] = alphabet[(n >> 12) & 63];
        if (rest == 2)
            to[2] = alphabet[(n >> 6) & 63];
    }
    return out;
}

}
