#include "platform/file_append.h"

#include "platform/file_refusals.h"
#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::platform {

Result<void> append_to_file(std::filesystem::path const& path, std::string_view text)
{
    // The open of a pipe waits for a reader and a write to one waits while its reader does not
    // read; some devices act on their open. Neither is opened, and a name given to one between
    // this look and the open is neither waited on nor written.
    struct stat info { };
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return not_a_regular_file();
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return os_error(errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return not_a_regular_file();
    }
    Result<void> result;
    while (!text.empty()) {
        auto written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            result = os_error(errno);
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0 && result && errno != EINTR)
        result = os_error(errno);
    return result;
}

}
