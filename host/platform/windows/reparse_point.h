#pragma once

#include "platform/file_system.h"

#include <windows.h>

namespace vantrel::platform::windows {

// What an entry with these attributes is. A name-surrogate reparse point (its tag has bit
// 0x20000000: a symbolic link, a junction, a mount point) names another place and is a link, and so
// is one without a tag, which tells nothing of what it holds. Every other reparse point (a cloud
// file's placeholder, a compressed or deduplicated file) holds the file or folder itself, its data
// kept elsewhere by a filter.
EntryKind entry_kind_of(DWORD attributes, DWORD reparse_tag);

// The kind of a directory listing's entry, whose EaSize field holds the reparse tag of a reparse point.
EntryKind listed_entry_kind(FILE_ID_BOTH_DIR_INFO const& entry);

}
