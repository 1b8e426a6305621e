/*
 * Removes one entry through a handle opened on the entry itself without following links, after
 * checking that the handle names that entry, that it is still the expected folder when one is
 * given, and that its kind suits the removal asked. It tries the first disposition first; when the
 * system refuses it, a fallback chosen from the error and the attributes is tried through a handle
 * with enough access, clearing read-only first when asked and restoring it if the entry stays.
 */
#include "platform/windows/entry_removal.h"

#include "platform/descriptor.h"
#include "platform/os_error.h"
#include "platform/windows/entry_disposition.h"
#include "platform/windows/entry_itself.h"
#include "platform/windows/handle_identity.h"
#include "platform/windows/path_forms.h"
#include "platform/windows/reparse_point.h"

namespace vantrel::platform::windows {

namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD not_followed = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

Error last_error()
{
    return os_error(static_cast<int>(GetLastError()));
}

bool set_attributes(HANDLE handle, DWORD attributes)
{
    FILE_BASIC_INFO basic {};
    // A zero attribute field leaves the attributes unchanged, so an entry left with none (say, one
    // that was only read-only) is given FILE_ATTRIBUTE_NORMAL instead.
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
}

bool mark_for_deletion(HANDLE handle, Disposition const& disposition)
{
    // The extended class carries the disposition's flags; any other class takes the classic
    // one-flag structure that asks for deletion.
    if (disposition.info_class == file_disposition_info_ex) {
        FileDispositionInfoEx info { disposition.flags };
        return SetFileInformationByHandle(handle, disposition.info_class, &info, sizeof info);
    }
    FILE_DISPOSITION_INFO info { TRUE };
    return SetFileInformationByHandle(handle, disposition.info_class, &info, sizeof info);
}

// The classic disposition, through a handle to the same entry with the access it needs: opened
// again from the handle, not from the path, which may name another entry by now.
Result<void> mark_classically(HANDLE handle, Disposition const& disposition, DWORD attributes)
{
    Descriptor reopened;
    // Reopens only when this disposition needs access bits that the first open lacked; otherwise
    // the first handle serves.
    if (disposition.access & ~first_disposition().access) {
        reopened = Descriptor(ReOpenFile(handle, disposition.access, share_all, not_followed));
        if (reopened.get() == INVALID_HANDLE_VALUE)
            return last_error();
        handle = reopened.get();
    }
    // Only the read-only bit is dropped: an entry that is READONLY and ARCHIVE keeps ARCHIVE.
    if (disposition.clears_read_only && !set_attributes(handle, attributes & ~FILE_ATTRIBUTE_READONLY))
        return last_error();
    if (mark_for_deletion(handle, disposition))
        return {};
    auto refused = last_error();
    // An entry that stays is left as it was found.
    if (disposition.clears_read_only)
        set_attributes(handle, attributes);
    return refused;
}

}

Result<void> remove_itself(HANDLE folder, std::wstring const& folder_path, std::wstring const& name, Removal removal,
    FolderIdentity const* expected)
{
    auto const first = first_disposition();
    // Opened without following links, with the access the first disposition needs, and with full
    // sharing so that other openers are not blocked.
    HANDLE handle = CreateFileW(entry_path_in(folder_path, name).c_str(), first.access, share_all, nullptr, OPEN_EXISTING,
        not_followed, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    Descriptor owned(handle);
    // Code 0 means no system error: the handle reached something other than the entry itself.
    if (!is_entry_itself(folder, folder_path, name, handle))
        return Error { 0, "a link that this system cannot remove without removing what it leads to" };
    if (expected) {
        // Nothing can take its place between this look and the removal through the same handle.
        auto found = identity_of(handle);
        if (!found)
            return found.error();
        if (!found->same_folder(*expected))
            return replaced_folder();
    }
    FILE_ATTRIBUTE_TAG_INFO info {};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info))
        return last_error();
    // The errors DeleteFileW and RemoveDirectoryW give for the other kind.
    if (removal == Removal::EmptyFolder && !(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return os_error(ERROR_DIRECTORY);
    if (removal == Removal::NotFolder && entry_kind_of(info.FileAttributes, info.ReparseTag) == EntryKind::Folder)
        return os_error(ERROR_ACCESS_DENIED);
    if (mark_for_deletion(handle, first))
        return {};
    // Read at once, before any other call can overwrite it.
    DWORD error = GetLastError();
    // Without a fallback for this error and these attributes, the first refusal is the answer.
    auto fallback = fallback_disposition(error, info.FileAttributes);
    if (!fallback)
        return os_error(static_cast<int>(error));
    return mark_classically(handle, *fallback, info.FileAttributes);
}

}
