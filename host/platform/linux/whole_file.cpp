/*
 * Reads a regular file whole into a string, within a byte bound, passing the size the open
 * reported to read_within_bound together with a reader over the descriptor. A missing file is an
 * empty optional rather than an error, so callers can tell absence from failure.
 */
#include "platform/whole_file.h"

#include "platform/bounded_read.h"
#include "platform/descriptor.h"
#include "platform/linux/regular_file.h"
#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::platform {

Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path, std::size_t most_bytes)
{
    // A pipe, a device or a folder has no whole content to read. A link is followed.
    auto opened = open_regular_file(path, O_RDONLY);
    if (!opened) {
        if (opened.error().code == ENOENT)
            return std::optional<std::string> {};
        return opened.error();
    }
    Descriptor file(opened->fd);
    auto bytes = read_within_bound(opened->size, most_bytes, [&](std::span<char> buffer) -> Result<std::size_t> {
        for (;;) {
            auto got = ::read(file.get(), buffer.data(), buffer.size());
            if (got >= 0)
                return static_cast<std::size_t>(got);
            // A read interrupted by a signal is tried again; any other failure ends the read with
            // its errno.
            if (errno != EINTR)
                return os_error(errno);
        }
    });
    if (!bytes)
        return bytes.error();
    return std::optional<std::string> { std::move(*bytes) };
}

}
