#include "platform/whole_file.h"

#include "platform/file_refusals.h"
#include "platform/os_error.h"

#include <windows.h>

#include <algorithm>

namespace vantrel::platform {

Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path, std::size_t most_bytes)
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
        return not_a_regular_file();
    }
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(file, &size)) {
        DWORD error = GetLastError();
        CloseHandle(file);
        return os_error(static_cast<int>(error));
    }
    if (static_cast<unsigned long long>(size.QuadPart) > most_bytes) {
        CloseHandle(file);
        return file_too_large(most_bytes);
    }
    // The file's size and one byte more, to see its end in the same buffer. A file that grows
    // meanwhile is read on, to one byte past the bound at most.
    std::string bytes(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > most_bytes) {
                CloseHandle(file);
                return file_too_large(most_bytes);
            }
            bytes.resize(std::min(std::max<std::size_t>(2 * filled, 16384), most_bytes + 1));
        }
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + filled, chunk, &got, nullptr)) {
            DWORD error = GetLastError();
            CloseHandle(file);
            return os_error(static_cast<int>(error));
        }
        if (got == 0)
            break;
        filled += got;
    }
    CloseHandle(file);
    bytes.resize(filled);
    return std::optional<std::string> { std::move(bytes) };
}

}
