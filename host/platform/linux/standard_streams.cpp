#include "platform/standard_streams.h"

#include "platform/os_error.h"

#include <cerrno>

namespace vantrel::platform {

Result<void> write_and_flush(std::FILE* out, std::string_view text)
{
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fflush(out) == 0 && written;
    if (written)
        return {};
    int error = errno;
    std::clearerr(out);
    if (error == EBADF)
        return {};
    return os_error(error);
}

}
