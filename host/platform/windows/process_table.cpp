#include "platform/descriptor.h"
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/windows/wide_text.h"

#include <windows.h>
#include <tlhelp32.h>

namespace vantrel::platform {

Result<std::vector<RunningProcess>> running_processes()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (!snapshot || snapshot == INVALID_HANDLE_VALUE)
        return os_error(static_cast<int>(GetLastError()));
    Descriptor owned(snapshot);
    std::vector<RunningProcess> processes;
    PROCESSENTRY32W entry {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        std::wstring_view name(entry.szExeFile, wcsnlen(entry.szExeFile, MAX_PATH));
        processes.push_back({ entry.th32ProcessID, windows::narrow(name) });
    }
    DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        return os_error(static_cast<int>(error));
    return processes;
}

}
