/*
 * Chooses how an entry is marked for deletion: the extended disposition first, then the classic
 * one, picked from the first try's error and the entry's attributes.
 */
#include "platform/windows/entry_disposition.h"

namespace vantrel::platform::windows {

namespace {

constexpr DWORD delete_access = DELETE | FILE_READ_ATTRIBUTES;

}

Disposition first_disposition()
{
    return { file_disposition_info_ex, disposition_delete | disposition_posix_semantics | disposition_ignore_read_only,
        delete_access, false };
}

std::optional<Disposition> fallback_disposition(DWORD error, DWORD attributes)
{
    bool read_only = attributes & FILE_ATTRIBUTE_READONLY;
    bool lacking = error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
    // ERROR_ACCESS_DENIED on an entry without the read-only attribute is a real refusal and gets
    // nothing.
    if (!lacking && !(error == ERROR_ACCESS_DENIED && read_only))
        return std::nullopt;
    // A read-only entry also needs FILE_WRITE_ATTRIBUTES when the error was only missing support,
    // since the classic form refuses it.
    if (read_only)
        return Disposition { FileDispositionInfo, 0, delete_access | FILE_WRITE_ATTRIBUTES, true };
    return Disposition { FileDispositionInfo, 0, delete_access, false };
}

}
