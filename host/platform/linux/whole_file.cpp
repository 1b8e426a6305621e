#include "platform/whole_file.h"

#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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
    // Reads of the file's size (one more byte to see its end), so that a file takes one read.
    std::size_t chunk = 16384;
    struct stat info { };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        chunk = static_cast<std::size_t>(info.st_size) + 1;
    std::string bytes;
    for (;;) {
        std::size_t had = bytes.size();
        bytes.resize(had + chunk);
        auto got = ::read(fd, bytes.data() + had, chunk);
        int error = errno;
        bytes.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got < 0) {
            if (error == EINTR)
                continue;
            ::close(fd);
            return os_error(error);
        }
        if (got == 0)
            break;
    }
    ::close(fd);
    return std::optional<std::string> { std::move(bytes) };
}

}
