#include "platform/standard_streams.h"

#include "platform/os_error.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

namespace vantrel::platform {

void take_closed_standard_streams()
{
    struct Stream {
        std::FILE* file;
        int number;
        DWORD system_id;
    };
    for (auto [file, number, system_id] :
        { Stream { stdin, 0, STD_INPUT_HANDLE }, Stream { stdout, 1, STD_OUTPUT_HANDLE }, Stream { stderr, 2, STD_ERROR_HANDLE } }) {
        intptr_t handle = _fileno(file) >= 0 ? _get_osfhandle(_fileno(file)) : -1;
        if (handle != -1 && handle != -2 && handle != 0)
            continue;
        int null_device = _open("NUL", number == 0 ? _O_RDONLY : _O_WRONLY);
        if (null_device < 0)
            continue;
        _dup2(null_device, number);
        _close(null_device);
        // The C library leaves the stream of a process started without it unbound (number -2) and
        // will not reopen it: it is bound to its number by hand.
        file->_file = number;
        // Programs this one starts with its streams get the null device too.
        SetStdHandle(system_id, reinterpret_cast<HANDLE>(_get_osfhandle(number)));
    }
}

Result<void> write_and_flush(std::FILE* out, std::string_view text)
{
    _doserrno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fflush(out) == 0 && written;
    if (written)
        return {};
    // The C library keeps the system's own code of a failed write; one it found itself, such as a
    // stream with no handle, has none.
    unsigned long code = _doserrno != 0 ? _doserrno : ERROR_INVALID_HANDLE;
    std::clearerr(out);
    return os_error(static_cast<int>(code));
}

}
