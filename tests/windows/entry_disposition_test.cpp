// How an entry is marked for deletion, from what the first try answered. Wine has no extended
// disposition, and no file system here lacks it or lets a user delete a file but not change it, so
// the choice is pinned by its rule.
#include "platform/windows/entry_disposition.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vantrel::platform::windows;

TEST(EntryDispositions, ExtendedFirstAndClassicWhereTheFileSystemLacksIt)
{
    constexpr DWORD delete_access = DELETE | FILE_READ_ATTRIBUTES;
    auto first = first_disposition();
    EXPECT_EQ(first.info_class, file_disposition_info_ex);
    EXPECT_EQ(first.flags, 0x13u); // delete, POSIX semantics, ignore the read-only attribute
    // Nothing that a user who may delete but not change the entry lacks.
    EXPECT_EQ(first.access, delete_access);
    EXPECT_FALSE(first.clears_read_only);

    Disposition const classic { FileDispositionInfo, 0, delete_access, false };
    Disposition const classic_read_only { FileDispositionInfo, 0, delete_access | FILE_WRITE_ATTRIBUTES, true };
    struct Case {
        char const* what;
        DWORD error;
        DWORD attributes;
        std::optional<Disposition> then;
    } const cases[] = {
        { "no extended disposition", ERROR_INVALID_PARAMETER, FILE_ATTRIBUTE_ARCHIVE, classic },
        { "no extended disposition, read-only file", ERROR_INVALID_PARAMETER, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
            classic_read_only },
        { "not supported, folder", ERROR_NOT_SUPPORTED, FILE_ATTRIBUTE_DIRECTORY, classic },
        { "invalid function, read-only folder", ERROR_INVALID_FUNCTION, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY,
            classic_read_only },
        { "read-only flag unknown", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_READONLY, classic_read_only },
        // The answer itself.
        { "denied", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_ARCHIVE, std::nullopt },
        { "folder not empty", ERROR_DIR_NOT_EMPTY, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, std::nullopt },
        { "in use", ERROR_SHARING_VIOLATION, FILE_ATTRIBUTE_READONLY, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fallback_disposition(c.error, c.attributes), c.then);
    }
}
