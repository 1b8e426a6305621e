// Files and folders through the Win32 layer, in a temporary folder of the prefix.
#include "platform/atomic_file.h"
#include "platform/file_append.h"
#include "platform/file_system.h"
#include "platform/rename_aside.h"
#include "platform/whole_file.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>

using namespace vantrel;
using namespace vantrel::platform;
using test_files::ScratchFolder;

namespace {

constexpr int access_denied = 5;

std::string text(std::filesystem::path const& path)
{
    return path.string();
}

}

TEST(WindowsFiles, AtomicWriteReplacesWholeAndRefusesReadOnly)
{
    ScratchFolder dir;
    auto file = dir / "state.json";
    ASSERT_TRUE(write_file_atomically(file, "first"));
    ASSERT_TRUE(write_file_atomically(file, "second, longer"));
    EXPECT_EQ(test_files::read_file(file), "second, longer");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

    ASSERT_TRUE(SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
    auto refused = write_file_atomically(file, "third");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, access_denied);
    EXPECT_EQ(test_files::read_file(file), "second, longer");
    SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);

    auto missing_folder = write_file_atomically(dir / "no such folder" / "file", "x");
    ASSERT_FALSE(missing_folder);
    EXPECT_TRUE(missing_folder.error().message.ends_with("(os error 3)")) << missing_folder.error().message;
}

TEST(WindowsFiles, AppendCreatesThenAddsAtTheEnd)
{
    ScratchFolder dir;
    auto file = dir / "app.log";
    ASSERT_TRUE(append_to_file(file, "one\n"));
    // Another writer holding the file open does not stop an append.
    HANDLE other = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(append_to_file(file, "two\n"));
    CloseHandle(other);
    EXPECT_EQ(test_files::read_file(file), "one\ntwo\n");
    EXPECT_FALSE(append_to_file(dir / "missing" / "app.log", "x"));
}

TEST(WindowsFiles, WholeFileIsNothingWhenMissing)
{
    ScratchFolder dir;
    test_files::write_file(dir / "data", std::string("a\0b", 3));
    auto read = read_whole_file(dir / "data");
    ASSERT_TRUE(read && *read);
    EXPECT_EQ(**read, std::string("a\0b", 3));
    for (auto const& missing : { dir / "absent", dir / "absent folder" / "file" }) {
        auto none = read_whole_file(missing);
        ASSERT_TRUE(none) << text(missing);
        EXPECT_FALSE(*none) << text(missing);
    }
    EXPECT_FALSE(read_whole_file(dir.path()));
}

// A device opens like a file but has no content of its own to read whole.
TEST(WindowsFiles, WholeFileRefusesADevice)
{
    auto device = read_whole_file("NUL");
    ASSERT_FALSE(device) << "read as an empty file";
    EXPECT_EQ(device.error().message, "not a regular file");
}

TEST(WindowsFiles, PathKinds)
{
    ScratchFolder dir;
    test_files::write_file(dir / "file.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::string path;
        PathKind kind;
    } const cases[] = {
        { text(dir / "file.txt"), PathKind::File },
        { text(dir / "folder"), PathKind::Folder },
        { text(dir / "folder") + "\\", PathKind::Folder },
        { text(dir / "missing"), PathKind::Missing },
        { text(dir / "file.txt") + std::string("\0.exe", 5), PathKind::Missing },
        { "NUL", PathKind::Other },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(path_kind(c.path), c.kind);
    }
    EXPECT_TRUE(is_path_separator('\\'));
    EXPECT_TRUE(is_path_separator('/'));
    EXPECT_EQ(path_separator, '\\');
}

TEST(WindowsFiles, OnlyANameThatAPathNamesBackIsNameable)
{
    struct Case {
        char const* name;
        bool nameable;
    } const cases[] = {
        { "Foo", true },
        { "Foo.Data", true },
        { " Foo", true },
        { "Con Data", true },
        { "CONSOLE", true },
        { "COM10", true },
        { "LPTX", true },
        { "Caf\xC3\xA9", true },
        // A path drops a trailing dot or blank.
        { "Foo.", false },
        { "Foo ", false },
        { "Foo. .", false },
        // Devices, in any letter case, with or without an extension.
        { "CON", false },
        { "nul", false },
        { "Aux.txt", false },
        { "NUL.tar.gz", false },
        { "prn .log", false },
        { "COM1", false },
        { "lpt9.old", false },
        { "COM\xC2\xB9", false },
        // What a path reads as a stream, a wildcard or a separator.
        { "a:b", false },
        { "a*b", false },
        { "a?b", false },
        { "a\"b", false },
        { "a|b", false },
        { "a\\b", false },
        { "a<b>", false },
        { "a\tb", false },
        // Not text: an unpaired surrogate as the listing keeps it.
        { "Foo\xED\xA0\x80", false },
        { "", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path_can_name(c.name), c.nameable);
    }
}

TEST(WindowsFiles, OpenFolderListsKindsAndSizesWithoutFollowing)
{
    ScratchFolder dir;
    test_files::write_file(dir / "a.bin", std::string(1234, 'a'));
    std::filesystem::create_directory(dir / "sub");
    test_files::write_file(dir / "sub" / "inner.txt", "inner");

    auto folder = OpenFolder::open(text(dir.path()));
    ASSERT_TRUE(folder) << folder.error().message;
    auto entries = folder->list();
    ASSERT_TRUE(entries);
    std::sort(entries->begin(), entries->end(), [](auto const& a, auto const& b) { return a.name < b.name; });
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].name, "a.bin");
    EXPECT_EQ((*entries)[0].kind, EntryKind::File);
    EXPECT_EQ((*entries)[0].size, 1234u);
    EXPECT_EQ((*entries)[1].name, "sub");
    EXPECT_EQ((*entries)[1].kind, EntryKind::Folder);

    auto sub = folder->open_subfolder("sub");
    ASSERT_TRUE(sub) << sub.error().message;
    auto inner = sub->list();
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->size(), 1u);
    EXPECT_EQ((*inner)[0].name, "inner.txt");
    EXPECT_EQ((*inner)[0].size, 5u);

    auto parent = sub->open_parent();
    ASSERT_TRUE(parent) << parent.error().message;
    auto again = parent->list();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), 2u);

    EXPECT_FALSE(folder->open_subfolder("a.bin"));
    EXPECT_FALSE(folder->open_subfolder("missing"));
    EXPECT_FALSE(folder->open_subfolder("sub\\..\\sub"));
    EXPECT_FALSE(OpenFolder::open(text(dir / "a.bin")));

    auto names = folder_listing(text(dir.path()));
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 2u);
    for (auto const& entry : *names)
        EXPECT_EQ(entry.kind, entry.name == "a.bin" ? PathKind::File : PathKind::Folder) << entry.name;
}

// An entry is reached by the name its folder lists, by that name in another letter case and by its
// short (8.3) name: on a volume that ignores case each names the entry itself, and it is no link to
// be refused although its final path spells it otherwise.
TEST(WindowsFiles, AnEntryIsItselfByEveryNameItsFolderKnowsItBy)
{
    ScratchFolder dir;
    auto short_name = [](std::filesystem::path const& path) {
        std::wstring shorter(MAX_PATH, L'\0');
        shorter.resize(GetShortPathNameW(path.wstring().c_str(), shorter.data(), MAX_PATH));
        return std::filesystem::path(shorter).filename().string();
    };
    auto upper = [](std::filesystem::path const& path) {
        auto name = path.filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return name;
    };
    struct Case {
        char const* what;
        std::function<std::string(std::filesystem::path const&)> name;
    } const cases[] = {
        { "listed", [](std::filesystem::path const& path) { return path.filename().string(); } },
        { "another letter case", upper },
        { "short", short_name },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto within = dir / c.what;
        std::filesystem::create_directories(within / "Program Settings");
        test_files::write_file(within / "Program Settings" / "inner.txt", "inner");
        test_files::write_file(within / "Precious Data.txt", "data");
        auto folder = OpenFolder::open(text(within));
        ASSERT_TRUE(folder) << folder.error().message;

        {
            auto sub = folder->open_subfolder(c.name(within / "Program Settings"));
            ASSERT_TRUE(sub) << sub.error().message;
            auto inner = sub->list();
            ASSERT_TRUE(inner && inner->size() == 1u);
            EXPECT_TRUE(sub->remove_entry("inner.txt"));
        }
        auto file = folder->remove_entry(c.name(within / "Precious Data.txt"));
        EXPECT_TRUE(file) << file.error().message;
        auto emptied = folder->remove_empty_subfolder(c.name(within / "Program Settings"));
        EXPECT_TRUE(emptied) << emptied.error().message;
        EXPECT_TRUE(std::filesystem::is_empty(within));
    }
}

TEST(WindowsFiles, ReaderReadsAtOffsetsAndRefusesShortReads)
{
    ScratchFolder dir;
    test_files::write_file(dir / "data", "0123456789");
    auto reader = FileReader::open(text(dir / "data"));
    ASSERT_TRUE(reader);
    EXPECT_EQ(*reader->size(), 10u);
    std::array<std::uint8_t, 4> buffer {};
    ASSERT_TRUE(reader->read_exact(3, buffer));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "3456");
    auto short_read = reader->read_exact(8, buffer);
    ASSERT_FALSE(short_read);
    EXPECT_EQ(short_read.error().message, "unexpected end of file");
    EXPECT_FALSE(FileReader::open(text(dir / "missing")));
}

TEST(WindowsFiles, AtomicWriteRemovesOnlyDeadSavesLeftovers)
{
    ScratchFolder dir;
    auto file = dir / "analytics.json";
    auto own = "." + file.filename().string() + "." + std::to_string(GetCurrentProcessId()) + ".999.tmp";
    // Process ids are multiples of four: this one names no process.
    auto dead = "." + file.filename().string() + ".4294967001.0.tmp";
    std::string other = ".other.json.4294967001.0.tmp";
    for (auto const& name : { own, dead, other })
        test_files::write_file(dir / name, "partial");
    ASSERT_TRUE(write_file_atomically(file, "{}"));
    EXPECT_TRUE(std::filesystem::exists(dir / own));
    EXPECT_FALSE(std::filesystem::exists(dir / dead));
    EXPECT_TRUE(std::filesystem::exists(dir / other));
}

TEST(WindowsFiles, RenameAsideTakesTheFirstFreeName)
{
    ScratchFolder dir;
    auto file = dir / "analytics.json";
    test_files::write_file(dir / "analytics.json.unreadable", "older");
    test_files::write_file(file, "broken");
    auto aside = rename_aside(file, ".unreadable");
    ASSERT_TRUE(aside) << aside.error().message;
    EXPECT_EQ(aside->filename().string(), "analytics.json.unreadable-2");
    EXPECT_EQ(test_files::read_file(*aside), "broken");
    EXPECT_EQ(test_files::read_file(dir / "analytics.json.unreadable"), "older");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(rename_aside(dir / "missing", ".unreadable"));
}
