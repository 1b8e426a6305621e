/*
 * Reads physical memory totals and environment variables from the system, and turns an environment
 * value from UTF-16 into UTF-8.
 */
#include "platform/system_info.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace vantrel::platform {

std::optional<MemoryStatus> memory_status()
{
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return std::nullopt;
    return MemoryStatus { status.ullTotalPhys, status.ullAvailPhys };
}

std::optional<std::string> environment_variable(std::string_view name)
{
    auto wide_name = windows::widen(name);
    // Starts with room for 256 units; the loop grows the buffer to the size the system reports.
    std::wstring value(256, L'\0');
    for (;;) {
        // A variable that exists but is empty also gives 0, so the error is cleared first; only
        // ERROR_ENVVAR_NOT_FOUND then means the variable is missing.
        SetLastError(ERROR_SUCCESS);
        DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
                return std::nullopt;
            return std::string();
        }
        // A result smaller than the buffer is the value's length without its NUL. Any other result
        // is the size needed with the NUL, such as 300 for a 299-unit value, and the next pass
        // reads into a buffer of that size.
        if (length < value.size()) {
            value.resize(length);
            // A value that is not valid UTF-16 stays recognisably invalid for the caller's check.
            return windows::narrow_keeping_surrogates(value);
        }
        value.resize(length);
    }
}

// The version key itself holds it here.
std::optional<OsVersion> os_version()
{
    return std::nullopt;
}

}
