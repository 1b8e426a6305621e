#include "platform/file_append.h"

#include "platform/file_refusals.h"
#include "platform/os_error.h"

#include <windows.h>

#include <algorithm>

namespace vantrel::platform {

Result<void> append_to_file(std::filesystem::path const& path, std::string_view text)
{
    // Append-only access: every write lands at the file's end, whoever else writes to it.
    HANDLE file = CreateFileW(path.wstring().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return os_error(static_cast<int>(GetLastError()));
    // A write to a pipe waits while its reader does not read; a device (NUL, CON) is no log.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return not_a_regular_file();
    }
    Result<void> result;
    while (!text.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, text.data(), chunk, &written, nullptr)) {
            result = os_error(static_cast<int>(GetLastError()));
            break;
        }
        text.remove_prefix(written);
    }
    if (!CloseHandle(file) && result)
        result = os_error(static_cast<int>(GetLastError()));
    return result;
}

}
