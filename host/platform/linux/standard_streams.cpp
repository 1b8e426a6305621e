/*
 * Two start-up helpers for the standard streams. One gives each closed descriptor among 0 to 2 the
 * null device, so that a file opened later cannot take its number and receive the stream's output.
 * The other writes text, flushes it and reports the errno of either failing.
 */
#include "platform/standard_streams.h"

#include "platform/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::platform {

void take_closed_standard_streams()
{
    for (int stream : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO }) {
        if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lower streams are open by now, so the lowest free descriptor is this one.
        int null_device = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null_device >= 0 && null_device != stream) {
            ::dup2(null_device, stream);
            ::close(null_device);
        }
    }
}

Result<void> write_and_flush(std::FILE* out, std::string_view text)
{
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The flush is called first, so it runs even when the write fell short.
    written = std::fflush(out) == 0 && written;
    if (written)
        return {};
    int error = errno;
    std::clearerr(out);
    return os_error(error);
}

}
