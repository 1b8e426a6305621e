#include "platform/file_append.h"

#include "platform/linux/regular_file.h"
#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::platform {

Result<void> append_to_file(std::filesystem::path const& path, std::string_view text)
{
    // The open of a pipe waits for a reader and a write to one waits while its reader does not
    // read; some devices act on their open. Only a regular file is written.
    auto opened = open_regular_file(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (!opened)
        return opened.error();
    int fd = opened->fd;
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
