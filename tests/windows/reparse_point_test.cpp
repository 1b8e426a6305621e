// Which reparse points are links. Wine makes none of Windows' own, so the rule is checked on the
// attributes and tags the system reports for each kind.
#include "platform/windows/reparse_point.h"

#include <gtest/gtest.h>

using namespace vantrel::platform;

TEST(ReparsePoints, NameSurrogatesAndUntaggedOnesAreLinks)
{
    constexpr DWORD reparse = FILE_ATTRIBUTE_REPARSE_POINT;
    constexpr DWORD folder = FILE_ATTRIBUTE_DIRECTORY;
    // FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS, which the compiler's headers may not name.
    constexpr DWORD recall_on_data_access = 0x00400000;
    struct Case {
        char const* what;
        DWORD attributes;
        DWORD tag;
        EntryKind kind;
    } const cases[] = {
        { "file", FILE_ATTRIBUTE_ARCHIVE, 0, EntryKind::File },
        { "folder", folder, 0, EntryKind::Folder },
        // A tag is only one when the attribute says so: the field holds the extended attributes' size then.
        { "file with extended attributes", FILE_ATTRIBUTE_ARCHIVE, 0xA000000C, EntryKind::File },
        { "symbolic link to a file", reparse | FILE_ATTRIBUTE_ARCHIVE, 0xA000000C, EntryKind::Link },
        { "symbolic link to a folder", reparse | folder, 0xA000000C, EntryKind::Link },
        { "junction", reparse | folder, 0xA0000003, EntryKind::Link },
        { "WSL symbolic link", reparse, 0xA000001D, EntryKind::Link },
        // Wine's form of a Unix link to a folder.
        { "folder without a tag", reparse | folder, 0, EntryKind::Link },
        { "file without a tag", reparse | FILE_ATTRIBUTE_ARCHIVE, 0, EntryKind::Link },
        { "cloud file placeholder", reparse | FILE_ATTRIBUTE_OFFLINE | recall_on_data_access, 0x9000601A,
            EntryKind::File },
        { "cloud folder placeholder", reparse | folder, 0x9000001A, EntryKind::Folder },
        { "compressed (WOF) file", reparse | FILE_ATTRIBUTE_ARCHIVE, 0x80000017, EntryKind::File },
        { "deduplicated file", reparse | FILE_ATTRIBUTE_SPARSE_FILE, 0x80000013, EntryKind::File },
        { "app execution alias", reparse, 0x8000001B, EntryKind::File },
        { "Unix socket", reparse, 0x80000023, EntryKind::File },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(windows::entry_kind_of(c.attributes, c.tag), c.kind);
        // A listing carries the tag in the entry's EaSize.
        FILE_ID_BOTH_DIR_INFO listed {};
        listed.FileAttributes = c.attributes;
        listed.EaSize = c.tag;
        EXPECT_EQ(windows::listed_entry_kind(listed), c.kind);
    }
}
