// The forms of Windows paths: rules of the text alone, so every form is checked here, also the ones
// Wine never answers (it resolves a share to a drive).
#include "platform/windows/path_forms.h"

#include <gtest/gtest.h>

using namespace vantrel::platform::windows;

TEST(WindowsPathForms, AbsolutePathsNameOnePlaceFromAnyCurrentFolder)
{
    struct Case {
        wchar_t const* path;
        bool absolute;
    } const cases[] = {
        { L"C:\\Users\\Ann\\AppData\\Local", true },
        { L"c:/Users/Ann", true },
        { L"C:\\", true },
        { L"\\\\server\\share\\Roaming", true },
        { L"\\\\server\\share", true },
        { L"//server/share/Roaming", true },
        { L"\\\\?\\C:\\Users\\Ann", true },
        { L"\\\\?\\UNC\\server\\share\\Roaming", true },
        { L"\\\\?\\Volume{0b1f3c2e-0000-0000-0000-100000000000}\\Users", true },
        { L"\\\\.\\C:\\Users\\Ann", true },
        // Relative to the current folder of a drive, or below the current drive's root.
        { L"C:Users\\Ann", false },
        { L"C:", false },
        { L"\\Users\\Ann", false },
        { L"/Users/Ann", false },
        { L"AppData\\Local", false },
        { L"", false },
        // A server without a share names no folder.
        { L"\\\\server", false },
        { L"\\\\server\\", false },
        { L"\\\\server\\\\share", false },
        { L"\\\\\\share", false },
        { L"\\\\", false },
        { L"\\\\?\\", false },
        { L"1:\\Users", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(is_absolute_path(c.path), c.absolute);
    }
}

TEST(WindowsPathForms, VerbatimPathsBelowADriveOrAShareHaveAnOrdinaryForm)
{
    struct Case {
        wchar_t const* path;
        wchar_t const* ordinary;
    } const cases[] = {
        { L"\\\\?\\C:\\Users\\Ann", L"C:\\Users\\Ann" },
        { L"\\\\?\\C:\\", L"C:\\" },
        { L"\\\\?\\UNC\\server\\share\\Roaming", L"\\\\server\\share\\Roaming" },
        { L"\\\\?\\UNC\\server\\share\\", L"\\\\server\\share\\" },
        { L"C:\\Users\\Ann", L"C:\\Users\\Ann" },
        { L"\\\\server\\share\\Roaming", L"\\\\server\\share\\Roaming" },
        // No ordinary form: a volume without a drive letter, a device, a drive without its root.
        { L"\\\\?\\Volume{0b1f3c2e-0000-0000-0000-100000000000}\\Users",
            L"\\\\?\\Volume{0b1f3c2e-0000-0000-0000-100000000000}\\Users" },
        { L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\Users", L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\Users" },
        { L"\\\\?\\C:", L"\\\\?\\C:" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(ordinary_path(c.path), c.ordinary);
    }
}

// A folder's final path ends in a separator only at a root; the entry's path then takes none more.
TEST(WindowsPathForms, EntriesOfARootGetOneSeparator)
{
    struct Case {
        wchar_t const* folder;
        wchar_t const* path;
    } const cases[] = {
        { L"\\\\?\\C:\\Users", L"\\\\?\\C:\\Users\\Roaming" },
        { L"\\\\?\\C:\\", L"\\\\?\\C:\\Roaming" },
        { L"\\\\?\\UNC\\server\\share\\", L"\\\\?\\UNC\\server\\share\\Roaming" },
        { L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share\\Roaming" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        EXPECT_EQ(entry_path_in(c.folder, L"Roaming"), c.path);
    }
}

// A folder without a parent is known by its path, since a parent that cannot be opened (a share's
// root closed to users) says nothing: a per-user folder below it is no root of a volume.
TEST(WindowsPathForms, RootsOfAVolumeAreKnownByTheirForm)
{
    struct Case {
        wchar_t const* path;
        bool root;
    } const cases[] = {
        { L"C:\\", true },
        { L"c:/", true },
        { L"C:\\\\", true },
        { L"\\\\server\\profiles", true },
        { L"\\\\server\\profiles\\", true },
        { L"//server/profiles/", true },
        { L"\\\\?\\C:\\", true },
        { L"\\\\?\\UNC\\server\\profiles\\", true },
        { L"\\\\?\\Volume{0b1f3c2e-0000-0000-0000-100000000000}\\", true },
        { L"\\\\.\\C:\\", true },
        { L"C:\\Users", false },
        { L"\\\\server\\profiles\\alice", false },
        { L"\\\\server\\profiles\\alice\\", false },
        { L"\\\\?\\UNC\\server\\profiles\\alice", false },
        { L"\\\\?\\C:\\Users\\Ann", false },
        { L"\\\\?\\Volume{0b1f3c2e-0000-0000-0000-100000000000}\\Users", false },
        // Not absolute: no place of its own.
        { L"C:", false },
        { L"\\", false },
        { L"\\\\server", false },
        { L"", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(is_root_path(c.path), c.root);
    }
}
