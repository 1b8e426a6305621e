#include "platform/whole_file.h"

#include "platform/os_error.h"

#include <windows.h>

namespace vantrel::platform {

Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path)
{
    HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::optional<std::string> {};
        return os_error(static_cast<int>(error));
    }
    // A pipe or a device (NUL, CON, a serial port) has no whole content: a read may wait for ever.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return Error { 0, "not a regular file" };
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            DWORD error = GetLastError();
            CloseHandle(file);
            return os_error(static_cast<int>(error));
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    return std::optional<std::string> { std::move(bytes) };
}

}
