// Profile folders that a network redirects to a share, or that are named in the verbatim form, as
// leftover roots: searched, and deleted below, whichever form names a path below them. The share is
// the test run's (scripts/wine-prefix.sh maps one in the prefix); Wine serves it from a Unix folder.
#include "platform/file_system.h"
#include "platform/known_folders.h"
#include "platform/windows/wide_text.h"
#include "uninstall/leftover_deletion.h"
#include "uninstall/leftover_search.h"

#include "support/scratch_folder.h"
#include "windows/scoped_wide_env.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vantrel;
using platform::windows::narrow;
using test_files::ScopedWideEnv;

namespace {

// The share named by VANTREL_TEST_SHARE ("\\server\share").
std::optional<std::wstring> test_share()
{
    wchar_t value[32768];
    DWORD length = GetEnvironmentVariableW(L"VANTREL_TEST_SHARE", value, 32768);
    if (length == 0 || length >= 32768)
        return std::nullopt;
    return std::wstring(value, length);
}

// A fresh folder on the share, removed with everything in it when the test ends.
class ShareFolder {
public:
    explicit ShareFolder(std::wstring const& share)
    {
        static std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            std::wstring candidate = share + L"\\vantrel-test-" + std::to_wstring(random() % 1'000'000'000'000);
            if (CreateDirectoryW(candidate.c_str(), nullptr))
                m_path = candidate;
        }
        if (m_path.empty())
            throw std::runtime_error("no folder could be made on the share");
    }
    ~ShareFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ShareFolder(ShareFolder const&) = delete;
    ShareFolder& operator=(ShareFolder const&) = delete;

    std::wstring const& path() const { return m_path; }

private:
    std::wstring m_path;
};

void make_folders(std::wstring const& base, std::initializer_list<wchar_t const*> names)
{
    for (auto name : names) {
        std::wstring path = base + L"\\" + name;
        if (!CreateDirectoryW(path.c_str(), nullptr))
            throw std::runtime_error("no folder " + narrow(path));
    }
}

void ignore_log(std::string_view, std::string_view, std::string_view) { }

}

TEST(WindowsProfileShares, LeftoversBelowAShareOrAVerbatimRootAreFoundAndDeleted)
{
    auto share = test_share();
    if (!share)
        GTEST_SKIP() << "no VANTREL_TEST_SHARE, a share (\\\\server\\share) for tests to write on";
    ShareFolder on_share(*share);
    test_files::ScratchFolder on_drive;
    std::wstring drive_folder = on_drive.path().wstring();
    ASSERT_TRUE(drive_folder.size() > 3 && drive_folder[1] == L':') << narrow(drive_folder);
    // Each root as the variable names it, and the same folder in its other form.
    std::wstring on_share_verbatim = L"\\\\?\\UNC\\" + on_share.path().substr(2);
    struct Case {
        char const* what;
        std::wstring root;
        std::wstring other;
    } const cases[] = {
        { "a share", on_share.path() + L"\\Local", on_share_verbatim + L"\\Local" },
        { "a share, verbatim", on_share_verbatim + L"\\Roaming", on_share.path() + L"\\Roaming" },
        { "a drive, verbatim", L"\\\\?\\" + drive_folder + L"\\Local", drive_folder + L"\\Local" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CreateDirectoryW(c.root.c_str(), nullptr));
        make_folders(c.root, { L"Nimbus Notes", L"Nimbus Notes\\data", L"Cirrus Labs", L"Cirrus Labs\\Nimbus Notes", L"Nimbus" });
        ScopedWideEnv local(L"LOCALAPPDATA", c.root);
        ScopedWideEnv roaming(L"APPDATA", std::nullopt);
        ScopedWideEnv profile(L"USERPROFILE", std::nullopt);
        std::string root = narrow(c.root);
        std::string other = narrow(c.other);
        EXPECT_EQ(platform::profile_folder(platform::ProfileFolder::LocalAppData), root);

        auto found = find_leftover_folders("Nimbus Notes", std::string("Cirrus Labs"));
        // Whatever order the system lists them in.
        auto sorted = found;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> expected { root + "\\Cirrus Labs\\Nimbus Notes", root + "\\Nimbus Notes" };
        EXPECT_EQ(sorted, expected);
        std::vector<std::string> warnings;
        auto result = delete_leftovers(found, [&](std::string_view, std::string_view, std::string_view message) {
            warnings.emplace_back(message);
        });
        EXPECT_TRUE(result.success) << result.error.value_or("");
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(platform::path_kind(root + "\\Nimbus Notes"), platform::PathKind::Missing);
        EXPECT_EQ(platform::path_kind(root + "\\Cirrus Labs\\Nimbus Notes"), platform::PathKind::Missing);
        EXPECT_EQ(platform::path_kind(root + "\\Cirrus Labs"), platform::PathKind::Folder);

        // A path below the root in its other form lies below the same root, and the root is the root
        // in either form.
        result = delete_leftovers({ other + "\\Nimbus" }, ignore_log);
        EXPECT_TRUE(result.success) << result.error.value_or("");
        EXPECT_EQ(platform::path_kind(root + "\\Nimbus"), platform::PathKind::Missing);
        for (auto const& itself : { root, other, other + "\\" }) {
            result = delete_leftovers({ itself }, ignore_log);
            EXPECT_FALSE(result.success) << itself;
            EXPECT_EQ(result.error, "Path is not in a safe directory: " + itself);
        }
        EXPECT_EQ(platform::path_kind(root), platform::PathKind::Folder);
    }
}

// A removal opens its folder from the root of a resolved path step by step, and on Windows that
// root may be a share.
TEST(WindowsProfileShares, AResolvedPathOnAShareOpensFromTheShare)
{
    auto share = test_share();
    if (!share)
        GTEST_SKIP() << "no VANTREL_TEST_SHARE, a share (\\\\server\\share) for tests to write on";
    ShareFolder on_share(*share);
    make_folders(on_share.path(), { L"Local" });
    std::string folder = narrow(on_share.path() + L"\\Local");
    auto expected = platform::OpenFolder::open(folder);
    ASSERT_TRUE(expected) << expected.error().message;
    for (auto const& path : { folder, folder + "\\" }) {
        SCOPED_TRACE(path);
        auto opened = platform::OpenFolder::open_resolved(path);
        ASSERT_TRUE(opened) << opened.error().message;
        auto identity = opened->identity();
        auto expected_identity = expected->identity();
        ASSERT_TRUE(identity && expected_identity);
        EXPECT_EQ(*identity, *expected_identity);
    }
    for (auto const& path : { narrow(*share), narrow(*share) + "\\" }) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(platform::OpenFolder::open_resolved(path));
    }
}
