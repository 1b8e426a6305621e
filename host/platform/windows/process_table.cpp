#include "platform/descriptor.h"
#include "platform/file_system.h"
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

Result<std::string> executable_of(ProcessId id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return os_error(static_cast<int>(GetLastError()));
    Descriptor owned(process);
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length))
        return os_error(static_cast<int>(GetLastError()));
    path.resize(length);
    auto text = windows::narrow_strict(path);
    if (!text)
        return os_error(ERROR_INVALID_NAME);
    // The image's own name may be in another form than a resolved path (8.3 names, another case).
    return resolve_path(*text);
}

}
