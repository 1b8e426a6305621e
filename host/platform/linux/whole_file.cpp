#include "platform/whole_file.h"

#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::platform {

Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::optional<std::string> {};
        return os_error(errno);
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        auto got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            return os_error(error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return std::optional<std::string> { std::move(bytes) };
}

}
