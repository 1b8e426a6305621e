#include "platform/file_append.h"

#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::platform {

Result<void> append_to_file(std::filesystem::path const& path, std::string_view text)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return os_error(errno);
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
