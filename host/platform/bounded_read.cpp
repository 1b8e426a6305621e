/*
 * Reads a file into a string under a byte limit, taking the size it reports only as a first guess.
 * A file that grows while read is followed until read_some returns zero, or refused once it passes
 * the limit.
 */
#include "platform/bounded_read.h"

#include "platform/file_refusals.h"

#include <algorithm>

namespace vantrel::platform {

namespace {

// The least a buffer grows to for a file that holds more than its size says.
constexpr std::size_t least_buffer = 16384;

}

Result<std::string> read_within_bound(std::uint64_t size, std::size_t most_bytes, ReadSome const& read_some)
{
    if (size > most_bytes)
        return file_too_large(most_bytes);
    // One byte past the size, so a file holding exactly its size leaves room for the final read
    // that returns zero.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > most_bytes)
                return file_too_large(most_bytes);
            // Size 10, limit 100: the buffer starts at 11; if all 11 fill it grows to min(max(22,
            // 16384), 101) = 101, and if those fill too, 101 > 100 refuses it.
            bytes.resize(std::min(std::max(2 * filled, least_buffer), most_bytes + 1));
        }
        auto got = read_some(std::span<char>(bytes.data() + filled, bytes.size() - filled));
        if (!got)
            return got.error();
        // A read of zero bytes marks the end; the string is then cut to what was filled.
        if (*got == 0)
            break;
        filled += *got;
    }
    bytes.resize(filled);
    return bytes;
}

}
