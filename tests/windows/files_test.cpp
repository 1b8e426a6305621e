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
#include <optional>

using namespace vantrel;
using namespace vantrel::platform;
using test_files::ScratchFolder;

namespace {

// Win32's code for a denied access, compared with the code an error carries.
constexpr int access_denied = 5;

// Narrow form of a path, for the std::string arguments and trace messages below.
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

    // A read-only target makes the save fail with access denied, and the old content stays as it
    // was.
    ASSERT_TRUE(SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
    auto refused = write_file_atomically(file, "third");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, access_denied);
    EXPECT_EQ(test_files::read_file(file), "second, longer");
    // Clears the attribute again so the file is ordinary for what follows.
    SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);

    // A save does not create missing folders; its message ends with the OS error number in
    // parentheses.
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
    // The other handle holds read and write access, so the append's own open must share both for
    // this to succeed.
    ASSERT_TRUE(append_to_file(file, "two\n"));
    CloseHandle(other);
    EXPECT_EQ(test_files::read_file(file), "one\ntwo\n");
    // A missing parent folder fails the append rather than being created.
    EXPECT_FALSE(append_to_file(dir / "missing" / "app.log", "x"));
}

TEST(WindowsFiles, WholeFileIsNothingWhenMissing)
{
    ScratchFolder dir;
    test_files::write_file(dir / "data", std::string("a\0b", 3));
    // The result nests two layers: the outer one fails on an error, and the inner one is empty
    // when there is no file. The bound 16 exceeds the 3 bytes, and the embedded NUL is kept.
    auto read = read_whole_file(dir / "data", 16);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ(**read, std::string("a\0b", 3));
    // Both a missing file and a missing parent folder count as no file, not as an error.
    for (auto const& missing : { dir / "absent", dir / "absent folder" / "file" }) {
        auto none = read_whole_file(missing, 16);
        ASSERT_TRUE(none) << text(missing);
        EXPECT_FALSE(*none) << text(missing);
    }
    // A folder is an error, not an absent file.
    EXPECT_FALSE(read_whole_file(dir.path(), 16));
}

// A device opens like a file but has no content of its own to read whole.
TEST(WindowsFiles, WholeFileRefusesADevice)
{
    auto device = read_whole_file("NUL", 16);
    ASSERT_FALSE(device) << "read as an empty file";
    EXPECT_EQ(device.error().message, "not a regular file");
}

// A pipe or a device is no file of ours: an append or a save refuses it, writing nothing into it;
// a folder is nothing a save may replace either. A read whole stops at its bound.
TEST(WindowsFiles, OnlyARegularFileIsAppendedToOrReplaced)
{
    ScratchFolder dir;
    // A pipe name with the process id, so test processes running at once do not meet on one pipe.
    auto pipe = L"\\\\.\\pipe\\vantrel-files-" + std::to_wstring(GetCurrentProcessId());
    // An inbound pipe: the server only reads, so any byte an append or a save wrote would be
    // waiting in it.
    HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::filesystem::path path;
        bool append;
    };
    // The folder case tries only a save.
    Case const cases[] = { { pipe, true }, { "NUL", true }, { dir / "folder", false } };
    for (auto const& c : cases) {
        SCOPED_TRACE(text(c.path));
        if (c.append) {
            auto appended = append_to_file(c.path, "line\n");
            ASSERT_FALSE(appended);
            EXPECT_EQ(appended.error().message, "not a regular file");
        }
        auto saved = write_file_atomically(c.path, "{}");
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().message, "not a regular file");
    }
    DWORD waiting = 0;
    // Counts the bytes waiting to be read from the pipe; zero means neither call wrote.
    PeekNamedPipe(server, nullptr, 0, nullptr, &waiting, nullptr);
    EXPECT_EQ(waiting, 0u) << "bytes were written into the pipe";
    CloseHandle(server);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    // The one entry is "folder" itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1) << "no temporary file is left";

    test_files::write_file(dir / "ten", "0123456789");
    // The bound is inclusive: ten bytes are read under a bound of 10, and a bound of 9 refuses
    // them with the bound in the message.
    EXPECT_EQ(**read_whole_file(dir / "ten", 10), "0123456789");
    auto past = read_whole_file(dir / "ten", 9);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().message, "too large: more than 9 bytes");
}

TEST(WindowsFiles, PathKinds)
{
    ScratchFolder dir;
    test_files::write_file(dir / "file.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    // A trailing separator still names the folder, and a NUL inside the text is not cut off there:
    // the file's name followed by "\0.exe" names nothing.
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
    // Both slashes are accepted as separators, while the backslash is the one written.
    EXPECT_EQ(path_separator, '\\');
}

TEST(WindowsFiles, OnlyANameThatAPathNamesBackIsNameable)
{
    // Device names are refused alone, in any case, and followed by an extension, even after blanks
    // as in "prn .log". A device name followed by other text ("Con Data", "CONSOLE") or by a
    // longer number ("COM10") is an ordinary name.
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

    // Opened by path once; the listing, the subfolders and the parent below are all reached
    // through this object.
    auto folder = OpenFolder::open(text(dir.path()));
    ASSERT_TRUE(folder) << folder.error().message;
    auto entries = folder->list();
    ASSERT_TRUE(entries);
    // Sorted by name, since the test does not rely on the order the listing comes in.
    std::sort(entries->begin(), entries->end(), [](auto const& a, auto const& b) { return a.name < b.name; });
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].name, "a.bin");
    EXPECT_EQ((*entries)[0].kind, EntryKind::File);
    // Sizes come with the listing: 1234 bytes here, and 5 for "inner" below.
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

    // open_parent reaches back from the subfolder to a folder that lists the same two entries.
    auto parent = sub->open_parent();
    ASSERT_TRUE(parent) << parent.error().message;
    auto again = parent->list();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), 2u);

    // open_subfolder takes only the name of one existing folder: a file, a missing name and a path
    // through ".." are refused, even though the last would lead back to sub.
    EXPECT_FALSE(folder->open_subfolder("a.bin"));
    EXPECT_FALSE(folder->open_subfolder("missing"));
    EXPECT_FALSE(folder->open_subfolder("sub\\..\\sub"));
    EXPECT_FALSE(OpenFolder::open(text(dir / "a.bin")));

    // folder_listing works from a path and reports PathKind rather than EntryKind.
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
    // GetShortPathNameW returns the length it wrote, which sizes the string to the short path
    // before its last part is taken.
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
        // Each case gets its own folder, named by the case, so the removals of one case leave the
        // other cases' entries alone.
        auto within = dir / c.what;
        std::filesystem::create_directories(within / "Program Settings");
        test_files::write_file(within / "Program Settings" / "inner.txt", "inner");
        test_files::write_file(within / "Precious Data.txt", "data");
        auto folder = OpenFolder::open(text(within));
        ASSERT_TRUE(folder) << folder.error().message;

        FolderIdentity settings;
        {
            auto sub = folder->open_subfolder(c.name(within / "Program Settings"));
            ASSERT_TRUE(sub) << sub.error().message;
            auto inner = sub->list();
            ASSERT_TRUE(inner && inner->size() == 1u);
            EXPECT_TRUE(sub->remove_entry("inner.txt"));
            auto identity = sub->identity();
            ASSERT_TRUE(identity);
            settings = *identity;
        }
        auto file = folder->remove_entry(c.name(within / "Precious Data.txt"));
        EXPECT_TRUE(file) << file.error().message;
        // The folder goes only if it is still the one whose identity was taken; the test expects
        // that to hold under each kind of name.
        auto emptied = folder->remove_empty_subfolder(c.name(within / "Program Settings"), settings);
        EXPECT_TRUE(emptied) << emptied.error().message;
        // Both entries are gone, whatever name reached them.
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
    // read_exact(3, ...) fills all four bytes from offset 3.
    ASSERT_TRUE(reader->read_exact(3, buffer));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "3456");
    // Offset 8 with four bytes would need bytes 8 to 11 of a 10-byte file, so the read fails
    // instead of returning two.
    auto short_read = reader->read_exact(8, buffer);
    ASSERT_FALSE(short_read);
    EXPECT_EQ(short_read.error().message, "unexpected end of file");
    EXPECT_FALSE(FileReader::open(text(dir / "missing")));
}

TEST(WindowsFiles, AtomicWriteRemovesOnlyDeadSavesLeftovers)
{
    ScratchFolder dir;
    auto file = dir / "analytics.json";
    // Leftovers are named "." + target name + "." + process id + "." + number + ".tmp"; this one
    // carries the running test's own id.
    auto own = "." + file.filename().string() + "." + std::to_string(GetCurrentProcessId()) + ".999.tmp";
    // Process ids are multiples of four: this one names no process.
    auto dead = "." + file.filename().string() + ".4294967001.0.tmp";
    // A leftover of another target, with the same dead id.
    std::string other = ".other.json.4294967001.0.tmp";
    for (auto const& name : { own, dead, other })
        test_files::write_file(dir / name, "partial");
    ASSERT_TRUE(write_file_atomically(file, "{}"));
    // Only the dead process's leftover of this target goes: the live process's one and another
    // file's one stay.
    EXPECT_TRUE(std::filesystem::exists(dir / own));
    EXPECT_FALSE(std::filesystem::exists(dir / dead));
    EXPECT_TRUE(std::filesystem::exists(dir / other));
}

TEST(WindowsFiles, RenameAsideTakesTheFirstFreeName)
{
    ScratchFolder dir;
    auto file = dir / "analytics.json";
    // The plain suffix is already taken, so the file moves to the suffix plus "-2", leaving the
    // older file untouched.
    test_files::write_file(dir / "analytics.json.unreadable", "older");
    test_files::write_file(file, "broken");
    auto aside = rename_aside(file, ".unreadable");
    ASSERT_TRUE(aside) << aside.error().message;
    EXPECT_EQ(aside->filename().string(), "analytics.json.unreadable-2");
    EXPECT_EQ(test_files::read_file(*aside), "broken");
    EXPECT_EQ(test_files::read_file(dir / "analytics.json.unreadable"), "older");
    EXPECT_FALSE(std::filesystem::exists(file));
    // A missing file cannot be renamed aside.
    EXPECT_FALSE(rename_aside(dir / "missing", ".unreadable"));
}

// A folder is removed through a handle that is checked to be the folder that was emptied: one
// renamed into its place stays, and the emptied one goes wherever it is.
TEST(WindowsFiles, AnEmptiedFolderGoesOnlyWhileItsNameBearsIt)
{
    ScratchFolder dir;
    std::filesystem::create_directory(dir / "emptied");
    std::filesystem::create_directory(dir / "other");
    auto parent = OpenFolder::open(text(dir.path()));
    ASSERT_TRUE(parent);
    // The identity outlives the handle that gave it, and is later matched against whatever bears
    // the name.
    std::optional<FolderIdentity> identity;
    {
        // Closed again before the renames: an open folder cannot be renamed here.
        auto emptied = parent->open_subfolder("emptied");
        ASSERT_TRUE(emptied);
        auto found = emptied->identity();
        ASSERT_TRUE(found);
        identity = *found;
    }
    // Swap: the emptied folder goes to "aside" and the other folder takes its name.
    std::filesystem::rename(dir / "emptied", dir / "aside");
    std::filesystem::rename(dir / "other", dir / "emptied");

    // By the old name the identity no longer matches, so nothing is removed and the other folder
    // stays.
    auto removed = parent->remove_empty_subfolder("emptied", *identity);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().message, "another folder was put in its place");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "emptied"));
    // By its new name the same identity matches, and the folder goes.
    EXPECT_TRUE(parent->remove_empty_subfolder("aside", *identity));
    EXPECT_FALSE(std::filesystem::exists(dir / "aside"));
}
