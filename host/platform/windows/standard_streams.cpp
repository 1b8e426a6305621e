#include "platform/standard_streams.h"

#include "platform/os_error.h"

#include <cstdlib>
#include <io.h>

namespace vantrel::platform {

Result<void> write_and_flush(std::FILE* out, std::string_view text)
{
    // A process started without this stream has no handle behind it.
    if (_fileno(out) < 0 || _get_osfhandle(_fileno(out)) < 0)
        return {};
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fflush(out) == 0 && written;
    if (written)
        return {};
    // The C library keeps the system's own code of the failed write.
    unsigned long code = _doserrno;
    std::clearerr(out);
    return os_error(static_cast<int>(code));
}

}
