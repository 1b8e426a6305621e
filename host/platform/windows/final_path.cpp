#include "platform/windows/final_path.h"

#include "platform/os_error.h"

#include <windows.h>
#include <winternl.h>

#include <memory>

namespace vantrel::platform::windows {

namespace {

// The largest path the system handles, in UTF-16 units.
constexpr std::size_t longest_path = 32767;

// The object manager's name of the handle ("\??\C:\..." or "\Device\HarddiskVolume1\..."), turned
// into a path the file calls take. Wine's GetFinalPathNameByHandleW stops at MAX_PATH; this does not.
Result<std::wstring> object_name_path(HANDLE handle)
{
    ULONG bytes = sizeof(OBJECT_NAME_INFORMATION) + (longest_path + 1) * sizeof(wchar_t);
    auto buffer = std::make_unique<std::uint64_t[]>(bytes / sizeof(std::uint64_t) + 1);
    auto* info = reinterpret_cast<OBJECT_NAME_INFORMATION*>(buffer.get());
    NTSTATUS status = NtQueryObject(handle, ObjectNameInformation, info, bytes, nullptr);
    if (status < 0)
        return os_error(static_cast<int>(RtlNtStatusToDosError(status)));
    std::wstring name(info->Name.Buffer, info->Name.Length / sizeof(wchar_t));
    if (name.starts_with(L"\\??\\"))
        return L"\\\\?\\" + name.substr(4);
    return L"\\\\?\\GLOBALROOT" + name;
}

}

Result<std::wstring> final_path_of(void* handle)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length > 0 && length < path.size()) {
            path.resize(length);
            return path;
        }
        if (length == 0) {
            if (GetLastError() == ERROR_MORE_DATA)
                return object_name_path(handle);
            return os_error(static_cast<int>(GetLastError()));
        }
        // Too small: the answer is the size it needs.
        path.resize(length);
    }
}

}
