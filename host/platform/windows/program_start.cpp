/*
 * Starts a Windows process with chosen standard handles, and supplies the handles and system paths
 * that callers pass in. start_process first checks that the program exists. It then lists only the
 * open streams in a handle-list attribute, so that those are inherited and no other handle is. It
 * returns the process id and handle. inheritable_copy and inheritable_null_device give a closed
 * Descriptor when there is no handle, and start_process leaves such a stream out.
 */
#include "platform/windows/program_start.h"

#include "platform/os_error.h"

#include <windows.h>

namespace vantrel::platform::windows {

namespace {

Error program_not_found()
{
    return Error { ERROR_FILE_NOT_FOUND, "program not found" };
}

// A path that names nothing at all; any other failure to look is left to the start to report.
bool names_nothing(std::wstring const& path)
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

}

Descriptor inheritable_copy(void* handle)
{
    HANDLE copy = nullptr;
    // A null or invalid handle, as when there is no console, yields a closed Descriptor rather
    // than an error.
    if (!handle || handle == INVALID_HANDLE_VALUE
        || !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return {};
    return Descriptor(copy);
}

Descriptor inheritable_null_device(unsigned long access)
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE device = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    // Opened with read and write sharing. Failure gives a closed Descriptor, which start_process
    // then leaves out of the inherited list.
    return device == INVALID_HANDLE_VALUE ? Descriptor() : Descriptor(device);
}

Streams host_streams()
{
    return { inheritable_copy(GetStdHandle(STD_INPUT_HANDLE)), inheritable_copy(GetStdHandle(STD_OUTPUT_HANDLE)),
        inheritable_copy(GetStdHandle(STD_ERROR_HANDLE)) };
}

Result<std::shared_ptr<NativeProcess>> start_process(std::wstring const& program, std::wstring command_line,
    std::wstring const& folder, unsigned long flags, Streams const& streams)
{
    if (names_nothing(program))
        return program_not_found();
    // At most three, one per standard stream. A closed stream is left out of this list and goes
    // into the startup info as a null handle.
    HANDLE inherited[3];
    DWORD count = 0;
    for (auto const* stream : { &streams.input, &streams.output, &streams.errors }) {
        if (stream->is_open())
            inherited[count++] = stream->get();
    }
    STARTUPINFOEXW startup {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = streams.input.get();
    startup.StartupInfo.hStdOutput = streams.output.get();
    startup.StartupInfo.hStdError = streams.errors.get();

    SIZE_T list_bytes = 0;
    // The first call only reports the size the list needs. The second builds the list in memory of
    // that size.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
    auto list_memory = std::make_unique<unsigned char[]>(list_bytes);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.get());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &list_bytes))
        return os_error(static_cast<int>(GetLastError()));
    // With no open streams there is nothing to list, and inheritance is switched off below, so no
    // handle is inherited.
    bool listed = count == 0 || UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, count * sizeof(HANDLE), nullptr, nullptr);
    if (listed)
        startup.lpAttributeList = list;

    PROCESS_INFORMATION started {};
    // command_line is taken by value because CreateProcessW may write into the buffer it is given.
    bool ok = listed
        && CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, count > 0, flags | EXTENDED_STARTUPINFO_PRESENT,
            nullptr, folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &started);
    // Read before the cleanup call can overwrite it. It holds the error of the failing
    // UpdateProcThreadAttribute or CreateProcessW.
    auto error = GetLastError();
    DeleteProcThreadAttributeList(list);
    if (!ok)
        return os_error(static_cast<int>(error));
    // Only the thread handle is closed. The process handle goes to the NativeProcess.
    CloseHandle(started.hThread);
    return std::make_shared<NativeProcess>(started.dwProcessId, Descriptor(started.hProcess));
}

Result<std::wstring> system_tool(SystemFolder folder, wchar_t const* file_name)
{
    auto folder_path = [folder](wchar_t* buffer, UINT size) {
        return folder == SystemFolder::System ? GetSystemDirectoryW(buffer, size) : GetWindowsDirectoryW(buffer, size);
    };
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // When the path fits, the call returns its length without the NUL. For example, a
        // 10-character folder returns 10 in a MAX_PATH buffer, and the string is cut to 10.
        UINT length = folder_path(path.data(), static_cast<UINT>(path.size()));
        if (length == 0)
            return os_error(static_cast<int>(GetLastError()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // Too small: the answer is the size it needs, its NUL included.
        path.resize(length);
    }
    // A folder that already ends in a backslash gets no second one.
    if (!path.ends_with(L'\\'))
        path += L'\\';
    return path + file_name;
}

}
