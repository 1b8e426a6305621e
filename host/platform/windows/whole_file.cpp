/*
 * Reads a whole regular file into memory, up to a caller's byte limit. A missing file or path
 * answers an empty optional rather than an error. Devices, pipes and read failures are errors.
 */
#include "platform/whole_file.h"

#include "platform/bounded_read.h"
#include "platform/descriptor.h"
#include "platform/file_refusals.h"
#include "platform/os_error.h"

#include <windows.h>

#include <algorithm>

namespace vantrel::platform {

Result<std::optional<std::string>> read_whole_file(std::filesystem::path const& path, std::size_t most_bytes)
{
    // Other processes may go on reading, writing or deleting the file while it is open here.
    HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::optional<std::string> {};
        return os_error(static_cast<int>(error));
    }
    // Closes the handle on each return below.
    Descriptor owned(file);
    // A pipe or a device (NUL, CON, a serial port) has no whole content: a read may wait for ever.
    if (GetFileType(file) != FILE_TYPE_DISK)
        return not_a_regular_file();
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(file, &size))
        return os_error(static_cast<int>(GetLastError()));
    // The size reported now is handed to read_within_bound with the limit; the callback reads one
    // chunk each time it is called.
    auto bytes = read_within_bound(static_cast<std::uint64_t>(size.QuadPart), most_bytes, [&](std::span<char> buffer) -> Result<std::size_t> {
        DWORD got = 0;
        // ReadFile takes a DWORD count, so each call asks for at most 1 GiB (1u << 30 bytes).
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30)), &got, nullptr))
            return os_error(static_cast<int>(GetLastError()));
        return std::size_t { got };
    });
    if (!bytes)
        return bytes.error();
    return std::optional<std::string> { std::move(*bytes) };
}

}
