#include "platform/file_system.h"

#include "platform/file_refusals.h"
#include "platform/os_error.h"
#include "platform/windows/entry_itself.h"
#include "platform/windows/entry_removal.h"
#include "platform/windows/final_path.h"
#include "platform/windows/folder_records.h"
#include "platform/windows/handle_identity.h"
#include "platform/windows/path_forms.h"
#include "platform/windows/reparse_point.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace vantrel::platform {

bool is_path_separator(char c)
{
    return c == '\\' || c == '/';
}

namespace {

// The system takes a path up to its first NUL: a path holding one names nothing, rather than the
// shorter path before it.
bool holds_nul(std::string const& path)
{
    return path.find('\0') != std::string::npos;
}

Error last_error()
{
    return os_error(static_cast<int>(GetLastError()));
}

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens a folder for listing and for reaching its entries. Without FILE_SHARE_DELETE nobody can
// rename or remove it while it is open, so its path keeps naming this folder.
HANDLE open_folder_handle(std::wstring const& path)
{
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// An entry of an open folder: the folder, its final path, and the entry's name.
struct EntryOf {
    HANDLE folder;
    std::wstring const& folder_path;
    std::wstring const& name;
};

// Nothing when the open handle is a folder (and, when it must be the entry `entry` itself, not a
// link); else the error, with the handle closed.
std::optional<Error> refuse_unless_folder(HANDLE handle, EntryOf const* entry)
{
    FILE_ATTRIBUTE_TAG_INFO info {};
    std::optional<Error> refused;
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info))
        refused = last_error();
    else if (entry
        && (windows::entry_kind_of(info.FileAttributes, info.ReparseTag) == EntryKind::Link
            || !windows::is_entry_itself(entry->folder, entry->folder_path, entry->name, handle)))
        refused = os_error(ERROR_CANT_ACCESS_FILE);
    else if (!(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        refused = os_error(ERROR_DIRECTORY);
    if (refused)
        CloseHandle(handle);
    return refused;
}

}

PathKind path_kind(std::string const& path)
{
    if (holds_nul(path))
        return PathKind::Missing;
    // Opening the path itself follows links to what they name.
    HANDLE handle = CreateFileW(windows::widen(path).c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return PathKind::Missing;
    Descriptor owned(handle);
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return PathKind::Other;
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(handle, &info))
        return PathKind::Missing;
    return info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::File;
}

Result<std::string> resolve_path(std::string const& path)
{
    if (holds_nul(path))
        return os_error(ERROR_INVALID_PARAMETER);
    HANDLE handle = CreateFileW(windows::widen(path).c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    Descriptor owned(handle);
    auto final_path = windows::final_path_of(handle);
    if (!final_path)
        return final_path.error();
    // The ordinary form: D:\Data\Foo, or \\server\share\Foo, not the verbatim \\?\ one.
    return windows::narrow(windows::ordinary_path(*final_path));
}

Result<std::vector<ListedName>> folder_listing(std::string const& path)
{
    if (holds_nul(path))
        return os_error(ERROR_INVALID_PARAMETER);
    auto opened = OpenFolder::open(path);
    if (!opened)
        return opened.error();
    auto entries = opened->list();
    if (!entries)
        return entries.error();
    // The listing's attributes tell files and folders that are not links; a link is followed later.
    std::vector<ListedName> names;
    for (auto& entry : *entries) {
        std::optional<PathKind> kind;
        if (entry.kind == EntryKind::File)
            kind = PathKind::File;
        else if (entry.kind == EntryKind::Folder)
            kind = PathKind::Folder;
        names.push_back({ std::move(entry.name), kind });
    }
    return names;
}

Result<FileReader> FileReader::open(std::string const& path)
{
    if (holds_nul(path))
        return os_error(ERROR_INVALID_PARAMETER);
    HANDLE handle = CreateFileW(windows::widen(path).c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    FileReader reader(handle);
    // A pipe or a device (NUL, CON) has no bytes at offsets: a read may wait for ever.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return not_a_regular_file();
    return reader;
}

Result<void> FileReader::read_exact(std::uint64_t offset, std::span<std::uint8_t> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        std::uint64_t at = offset + done;
        OVERLAPPED position {};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(m_fd.get(), buffer.data() + done, wanted, &got, &position)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                return Error { 0, "unexpected end of file" };
            return last_error();
        }
        if (got == 0)
            return Error { 0, "unexpected end of file" };
        done += got;
    }
    return {};
}

Result<std::size_t> FileReader::read_some(std::uint64_t offset, std::span<std::uint8_t> buffer) const
{
    OVERLAPPED position {};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    DWORD got = 0;
    if (!ReadFile(m_fd.get(), buffer.data(), wanted, &got, &position)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return std::size_t { 0 };
        return last_error();
    }
    return static_cast<std::size_t>(got);
}

Result<std::uint64_t> FileReader::size() const
{
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(m_fd.get(), &size))
        return last_error();
    return static_cast<std::uint64_t>(size.QuadPart);
}

Result<OpenFolder> OpenFolder::open(std::string const& path)
{
    if (holds_nul(path))
        return os_error(ERROR_INVALID_PARAMETER);
    // The folder named may itself be reached through a link; only what lies below it is never followed.
    HANDLE handle = CreateFileW(windows::widen(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    if (auto refused = refuse_unless_folder(handle, nullptr))
        return *refused;
    return OpenFolder(handle);
}

Result<std::vector<FolderEntry>> OpenFolder::list() const
{
    std::vector<FolderEntry> entries;
    auto listed = windows::for_each_record(m_fd.get(), [&](FILE_ID_BOTH_DIR_INFO const& entry) {
        std::wstring_view name(entry.FileName, entry.FileNameLength / sizeof(wchar_t));
        if (name == L"." || name == L"..")
            return;
        // A name with an unpaired surrogate keeps it, so the portable rooms can tell it is not text.
        FolderEntry item { windows::narrow_keeping_surrogates(name), windows::listed_entry_kind(entry) };
        if (item.kind == EntryKind::File)
            item.size = static_cast<std::uint64_t>(entry.EndOfFile.QuadPart);
        entries.push_back(std::move(item));
    });
    if (!listed)
        return listed.error();
    return entries;
}

Result<OpenFolder> OpenFolder::open_subfolder(std::string const& name) const
{
    if (holds_nul(name) || name.find_first_of("\\/") != std::string::npos)
        return os_error(ERROR_INVALID_PARAMETER);
    auto folder = windows::final_path_of(m_fd.get());
    if (!folder)
        return folder.error();
    std::wstring wide_name = windows::widen(name);
    HANDLE handle = open_folder_handle(windows::entry_path_in(*folder, wide_name));
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    // A link is refused: opened without being followed, it is no folder.
    EntryOf entry { m_fd.get(), *folder, wide_name };
    if (auto refused = refuse_unless_folder(handle, &entry))
        return *refused;
    return OpenFolder(handle);
}

Result<OpenFolder> OpenFolder::open_parent() const
{
    auto folder = windows::final_path_of(m_fd.get());
    if (!folder)
        return folder.error();
    auto cut = folder->find_last_of(L'\\');
    if (cut == std::wstring::npos)
        return os_error(ERROR_PATH_NOT_FOUND);
    // A drive's root is its own parent, as "/" is.
    std::wstring parent = folder->substr(0, cut);
    if (parent.ends_with(L':'))
        parent += L'\\';
    HANDLE handle = open_folder_handle(parent);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    return OpenFolder(handle);
}

Result<OpenFolder> OpenFolder::open_resolved(std::string const& resolved_path)
{
    if (holds_nul(resolved_path))
        return os_error(ERROR_INVALID_PARAMETER);
    // The root the path starts from: a drive ("C:\") or a share ("\\server\share\").
    std::size_t root_end = 0;
    if (resolved_path.size() >= 3 && resolved_path[1] == ':' && is_path_separator(resolved_path[2])) {
        root_end = 3;
    } else if (resolved_path.starts_with("\\\\")) {
        auto server_end = resolved_path.find_first_of("\\/", 2);
        auto share_end = server_end == std::string::npos ? server_end : resolved_path.find_first_of("\\/", server_end + 1);
        root_end = share_end == std::string::npos ? resolved_path.size() : share_end + 1;
    } else {
        return os_error(ERROR_INVALID_PARAMETER);
    }
    auto folder = OpenFolder::open(resolved_path.substr(0, root_end));
    if (!folder)
        return folder.error();
    std::size_t begin = root_end;
    while (begin < resolved_path.size()) {
        auto end = resolved_path.find_first_of("\\/", begin);
        if (end == std::string::npos)
            end = resolved_path.size();
        std::string component = resolved_path.substr(begin, end - begin);
        begin = end + 1;
        if (component.empty())
            continue;
        if (component == "." || component == "..")
            return os_error(ERROR_INVALID_PARAMETER);
        // Each step refuses a link.
        auto next = folder->open_subfolder(component);
        if (!next)
            return next.error();
        folder = std::move(next);
    }
    return folder;
}

Result<FolderIdentity> OpenFolder::identity() const
{
    return windows::identity_of(m_fd.get());
}

namespace {

// The final path of the open folder, once `name` can name one of its entries.
Result<std::wstring> folder_of_entry(HANDLE folder, std::string const& name)
{
    if (holds_nul(name) || name.empty() || name.find_first_of("\\/") != std::string::npos)
        return os_error(ERROR_INVALID_PARAMETER);
    return windows::final_path_of(folder);
}

Result<std::wstring> entry_path(HANDLE folder, std::string const& name)
{
    auto path = folder_of_entry(folder, name);
    if (!path)
        return path.error();
    return windows::entry_path_in(*path, windows::widen(name));
}

}

namespace {

// The reparse tag of the entry at the path itself, not followed; none when it cannot be read.
std::optional<DWORD> reparse_tag(std::wstring const& path)
{
    HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    Descriptor owned(handle);
    FILE_ATTRIBUTE_TAG_INFO info {};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info))
        return std::nullopt;
    return info.ReparseTag;
}

}

Result<EntryKind> OpenFolder::entry_kind(std::string const& name) const
{
    auto path = entry_path(m_fd.get(), name);
    if (!path)
        return path.error();
    DWORD attributes = GetFileAttributesW(path->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return last_error();
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return windows::entry_kind_of(attributes, 0);
    // A reparse point whose tag cannot be read is taken for a link: it is never followed.
    auto tag = reparse_tag(*path);
    return tag ? windows::entry_kind_of(attributes, *tag) : EntryKind::Link;
}

Result<void> OpenFolder::remove_entry(std::string const& name) const
{
    auto folder = folder_of_entry(m_fd.get(), name);
    if (!folder)
        return folder.error();
    return windows::remove_itself(m_fd.get(), *folder, windows::widen(name), windows::Removal::NotFolder);
}

Result<void> OpenFolder::remove_empty_subfolder(std::string const& name, FolderIdentity const& expected) const
{
    auto folder = folder_of_entry(m_fd.get(), name);
    if (!folder)
        return folder.error();
    return windows::remove_itself(m_fd.get(), *folder, windows::widen(name), windows::Removal::EmptyFolder, &expected);
}

Result<std::optional<FolderPermissions>> OpenFolder::allow_entry_removal() const
{
    // A folder's read-only attribute does not keep its entries here, so nothing is changed.
    return std::optional<FolderPermissions> {};
}

Result<void> OpenFolder::restore_permissions(FolderPermissions) const
{
    // allow_entry_removal changes nothing here.
    return {};
}

}
