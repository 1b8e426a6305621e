#include "platform/atomic_file.h"

#include "platform/os_error.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace vantrel::platform {

namespace {

std::atomic<unsigned> temp_counter { 0 };

Error last_error()
{
    return os_error(static_cast<int>(GetLastError()));
}

Result<void> write_all(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return last_error();
        bytes.remove_prefix(written);
    }
    return {};
}

}

Result<void> write_file_atomically(std::filesystem::path const& path, std::string_view bytes)
{
    auto target = path.wstring();
    DWORD attributes = GetFileAttributesW(target.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return os_error(ERROR_ACCESS_DENIED);

    auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    auto temp = (folder / (L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L"."
                     + std::to_wstring(temp_counter++) + L".tmp")).wstring();
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return last_error();

    auto result = write_all(file, bytes);
    if (result && !FlushFileBuffers(file))
        result = last_error();
    if (!CloseHandle(file) && result)
        result = last_error();
    // Replacing keeps the old file's attributes and access rules, as an in-place write would.
    if (result && exists && !ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        result = last_error();
    if (result && !exists && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        result = last_error();
    if (!result)
        DeleteFileW(temp.c_str());
    return result;
}

}
