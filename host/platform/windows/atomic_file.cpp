#include "platform/atomic_file.h"

#include "platform/file_refusals.h"
#include "platform/os_error.h"
#include "platform/windows/final_path.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <optional>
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

// The file a link ends at, or the path itself when it is no link: replacing the link would leave the
// file the user linked to as it was.
Result<std::filesystem::path> link_target(std::filesystem::path const& path)
{
    DWORD attributes = GetFileAttributesW(path.wstring().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    HANDLE file = CreateFileW(path.wstring().c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return last_error();
    auto target = windows::final_path_of(file);
    CloseHandle(file);
    if (!target)
        return target.error();
    return std::filesystem::path(*target);
}

// Whether a regular file is at the target (true) or nothing (false): a pipe, a device (NUL, CON)
// or a folder is nothing a save may put its file in place of.
Result<bool> replaceable(std::wstring const& target)
{
    HANDLE file = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return false;
        // Every instance of a pipe is taken: a pipe all the same.
        if (error == ERROR_PIPE_BUSY)
            return not_a_regular_file();
        return os_error(static_cast<int>(error));
    }
    BY_HANDLE_FILE_INFORMATION info {};
    bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    if (!regular)
        return not_a_regular_file();
    return true;
}

bool process_runs(DWORD id)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// The process id in a temporary name ".<name>.<pid>.<n>.tmp" of this file, or nothing.
std::optional<DWORD> temporary_owner(std::wstring_view entry, std::wstring const& name)
{
    std::wstring prefix = L"." + name + L".";
    constexpr std::wstring_view suffix = L".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) || !entry.ends_with(suffix))
        return std::nullopt;
    auto middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    auto dot = middle.find(L'.');
    auto is_number = [](std::wstring_view digits) {
        return !digits.empty() && digits.size() <= 10 && digits.find_first_not_of(L"0123456789") == std::wstring_view::npos;
    };
    if (dot == std::wstring_view::npos || !is_number(middle.substr(0, dot)) || !is_number(middle.substr(dot + 1)))
        return std::nullopt;
    auto id = std::stoull(std::wstring(middle.substr(0, dot)));
    if (id == 0 || id > 0xFFFFFFFF)
        return std::nullopt;
    return static_cast<DWORD>(id);
}

// Removes what saves of this file left behind when they were killed before their rename. Those of
// a process that still runs may be a save in progress and stay.
void remove_stale_temporaries(std::filesystem::path const& folder, std::wstring const& name)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        auto owner = temporary_owner(it->path().filename().wstring(), name);
        std::error_code kind_error;
        if (owner && !process_runs(*owner) && it->symlink_status(kind_error).type() == std::filesystem::file_type::regular)
            DeleteFileW(it->path().wstring().c_str());
    }
}

}

Result<void> write_file_atomically(std::filesystem::path const& path, std::string_view bytes)
{
    auto resolved = link_target(path);
    if (!resolved)
        return resolved.error();
    auto target = resolved->wstring();
    auto existing = replaceable(target);
    if (!existing)
        return existing.error();
    bool exists = *existing;
    if (exists && (GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY))
        return os_error(ERROR_ACCESS_DENIED);

    auto folder = resolved->has_parent_path() ? resolved->parent_path() : std::filesystem::path(".");
    auto name = resolved->filename().wstring();
    remove_stale_temporaries(folder, name);
    auto temp = (folder / (L"." + name + L"." + std::to_wstring(GetCurrentProcessId()) + L"."
                     + std::to_wstring(temp_counter++) + L".tmp")).wstring();
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return last_error();

    auto result = write_all(file, bytes);
    if (result && !FlushFileBuffers(file))
        result = last_error();
    if (!CloseHandle(file) && result)
        result = last_error();
    // Looked at again as late as can be. A move without MOVEFILE_REPLACE_EXISTING replaces nothing
    // that came meanwhile; ReplaceFileW has no such guard, and leaves the moment between this look
    // and its replacement open, in which only someone who may change the folder could swap the name.
    if (result) {
        auto now = replaceable(target);
        if (!now)
            result = now.error();
        else
            exists = *now;
    }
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
