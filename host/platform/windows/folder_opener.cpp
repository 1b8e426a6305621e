#include "platform/folder_opener.h"

#include "platform/os_error.h"
#include "platform/windows/command_line.h"

#include <windows.h>

namespace vantrel::platform {

Result<void> open_folder_in_file_manager(std::filesystem::path const& folder)
{
    // No program name: the system's program search finds explorer.
    std::wstring command_line = L"explorer " + windows::quoted_argument(folder.wstring());
    STARTUPINFOW startup { sizeof startup };
    PROCESS_INFORMATION started {};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return Error { static_cast<int>(error), "program not found" };
        return os_error(static_cast<int>(error));
    }
    // Nobody looks at its exit.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return {};
}

}
