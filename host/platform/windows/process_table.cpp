/*
 * Lists running processes from a Toolhelp snapshot and finds a process's executable path by its
 * id. Each failing system call becomes an os_error. The snapshot and the process handle are each
 * owned by a Descriptor for the span of their call.
 */
#include "platform/descriptor.h"
#include "platform/file_system.h"
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/windows/process_entries.h"
#include "platform/windows/wide_text.h"

namespace vantrel::platform {

Result<std::vector<RunningProcess>> running_processes()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (!snapshot || snapshot == INVALID_HANDLE_VALUE)
        return os_error(static_cast<int>(GetLastError()));
    Descriptor owned(snapshot);
    // The lambdas capture the snapshot by reference. read_process_entries calls them before this
    // function returns, while the handle is still held.
    return windows::read_process_entries([&](PROCESSENTRY32W& entry) { return Process32FirstW(snapshot, &entry) != FALSE; },
        [&](PROCESSENTRY32W& entry) { return Process32NextW(snapshot, &entry) != FALSE; });
}

Result<std::string> executable_of(ProcessId id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return os_error(static_cast<int>(GetLastError()));
    Descriptor owned(process);
    // Sized for the longest extended-length path. length goes in as the buffer's size and comes
    // back as the number of characters written, which is then used to trim the string.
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
