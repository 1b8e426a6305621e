/*
 * Encodes bytes as standard Base64. The output is first resized to its final length and filled
 * with '='; characters are then written over it, so padding needs no separate step. base64_encode
 * appends to an empty string.
 */
#include "text/base64.h"

#include <array>
#include <cstring>

namespace vantrel {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value, so that three bytes take two look-ups.
constexpr auto character_pairs = [] {
    std::array<char, 2 * 4096> pairs {};
    for (std::size_t n = 0; n < 4096; ++n) {
        pairs[2 * n] = alphabet[n >> 6];
        pairs[2 * n + 1] = alphabet[n & 63];
    }
    return pairs;
}();

}

void base64_append(std::string& out, std::span<std::uint8_t const> bytes)
{
    std::size_t at = out.size();
    // Rounds up to whole groups of four: 5 bytes give 8 characters, and the last one stays '='.
    out.resize(at + (bytes.size() + 2) / 3 * 4, '=');
    char* to = out.data() + at;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3, to += 4) {
        // The 24 bits split into two 12-bit halves, and each half picks a pair: 0x4D 0x61 0x6E
        // give 0x4D616E, halves 0x4D6 and 0x16E, and so "TWFu".
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        std::memcpy(to, &character_pairs[2 * (n >> 12)], 2);
        std::memcpy(to + 2, &character_pairs[2 * (n & 0xFFF)], 2);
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
}

std::string base64_encode(std::span<std::uint8_t const> bytes)
{
    std::string out;
    base64_append(out, bytes);
    return out;
}

}
