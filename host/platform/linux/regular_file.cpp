/*
 * Opens a path only as a regular file: a stat by name refuses other kinds before their own open
 * runs, and an fstat on the new descriptor settles the type and gives the size.
 */
#include "platform/linux/regular_file.h"

#include "platform/file_refusals.h"
#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::platform {

Result<RegularFile> open_regular_file(std::filesystem::path const& path, int flags, mode_t mode)
{
    struct stat info { };
    // A failed stat does not refuse the path; a missing path goes on to the open, where O_CREAT in
    // `flags` may make it.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return not_a_regular_file();
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return os_error(errno);
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return os_error(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return not_a_regular_file();
    }
    return RegularFile { fd, static_cast<std::uint64_t>(info.st_size) };
}

}
