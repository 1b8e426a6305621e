#include "platform/whole_file.h"

#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::platform {

Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path)
{
    // Without waiting: the open of a pipe waits for a writer, perhaps for ever. A link is followed.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::optional<std::string> {};
        return os_error(errno);
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return os_error(error);
    }
    // A pipe, a device or a folder has no whole content to read.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Error { 0, "not a regular file" };
    }
    // Reads of the file's size (one more byte to see its end), so that a file takes one read.
    std::size_t chunk = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 16384;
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
