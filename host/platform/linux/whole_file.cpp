#include "platform/whole_file.h"

#include "platform/file_refusals.h"
#include "platform/linux/regular_file.h"
#include "platform/os_error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::platform {

namespace {

// The least a buffer grows to for a file that holds more than its size says (a file of /proc says 0).
constexpr std::size_t least_buffer = 16384;

}

Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path, std::size_t most_bytes)
{
    // A pipe, a device or a folder has no whole content to read. A link is followed.
    auto opened = open_regular_file(path, O_RDONLY);
    if (!opened) {
        if (opened.error().code == ENOENT)
            return std::optional<std::string> {};
        return opened.error();
    }
    int fd = opened->fd;
    auto size = opened->size;
    if (size > most_bytes) {
        ::close(fd);
        return file_too_large(most_bytes);
    }
    // The file's size and one byte more, to see its end in the same buffer. A file that grows
    // meanwhile is read on, to one byte past the bound at most.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > most_bytes) {
                ::close(fd);
                return file_too_large(most_bytes);
            }
            bytes.resize(std::min(std::max(2 * filled, least_buffer), most_bytes + 1));
        }
        auto got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            return os_error(error);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return std::optional<std::string> { std::move(bytes) };
}

}
