#pragma once

#include <windows.h>

#include <optional>

namespace vantrel::platform::windows {

// FileDispositionInfoEx (Windows 10 1607) and its flags (ignoring the read-only attribute from 1809),
// by their documented values: the compiler's headers name them only for a later _WIN32_WINNT than
// the program's, which runs on every Windows 10.
inline constexpr auto file_disposition_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
inline constexpr DWORD disposition_delete = 0x00000001;
inline constexpr DWORD disposition_posix_semantics = 0x00000002;
inline constexpr DWORD disposition_ignore_read_only = 0x00000010;

struct FileDispositionInfoEx {
    DWORD flags;
};

// How an entry is marked for deletion through a handle to it.
struct Disposition {
    FILE_INFO_BY_HANDLE_CLASS info_class; // file_disposition_info_ex, or the classic FileDispositionInfo
    DWORD flags; // file_disposition_info_ex's
    DWORD access; // what the handle must be open for
    bool clears_read_only; // the classic disposition refuses a read-only entry

    bool operator==(Disposition const&) const = default;
};

// The first try, as DeleteFileW removes on Windows 10: the name goes when the handle closes, even
// while an indexer or a virus scanner holds the file open (so its folder can go next), and a
// read-only entry goes as it is. It asks only DELETE (and the attributes that tell what the entry is),
// so an entry the user may delete but not change goes as well.
Disposition first_disposition();

// After the first try failed with `error` on an entry with these attributes: the classic disposition
// where the file system has no extended one (Windows before 1607, FAT, many network file systems,
// Wine) or does not know the flag for read-only entries (before 1809). Those answer
// ERROR_INVALID_PARAMETER, ERROR_NOT_SUPPORTED or ERROR_INVALID_FUNCTION, or refuse a read-only
// entry with ERROR_ACCESS_DENIED. The read-only attribute is then cleared first, which needs
// FILE_WRITE_ATTRIBUTES. None where the error is the answer (a folder that is not empty, a file in use).
std::optional<Disposition> fallback_disposition(DWORD error, DWORD attributes);

}
