#include "platform/windows/reparse_point.h"

namespace vantrel::platform::windows {

EntryKind entry_kind_of(DWORD attributes, DWORD reparse_tag)
{
    // Wine reports a Unix link to a folder as a reparse point without a tag.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (reparse_tag == 0 || IsReparseTagNameSurrogate(reparse_tag)))
        return EntryKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    return EntryKind::File;
}

EntryKind listed_entry_kind(FILE_ID_BOTH_DIR_INFO const& entry)
{
    return entry_kind_of(entry.FileAttributes, entry.EaSize);
}

}
