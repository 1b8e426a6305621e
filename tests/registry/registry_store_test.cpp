/*
 * Exercises RegistryStore, which keeps each hive of a registry as a .reg text file, named after
 * the hive, inside one folder, through open_key, subkey listing, value reads, set_values and
 * send_warnings_to. Reads are checked for matching keys and values without regard to case, for the
 * registry's subkey order, for seeing file changes between calls, and for views pinned to the hive
 * version they were opened on. Writes are checked to persist in the file's text form, to go
 * through symlinks, and to change neither file nor memory when refused or failed. Malformed,
 * unreadable or non-regular hive files must read as empty, refuse writes and warn once per
 * version.
 */
#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;
using namespace vantrel::platform;
using vantrel::test_files::read_file;
using vantrel::test_files::run_unprivileged;
using vantrel::test_files::ScratchFolder;
using vantrel::test_files::write_file;

namespace {

// The exact first line and blank line the store expects and writes; a file with another header
// version counts as malformed, as the bad header case below shows.
constexpr char const* header = "Windows Registry Editor Version 5.00\r\n\r\n";

// Asks for names by index until subkey_name fails, and checks that the end is reported with the
// no-more-items code and message rather than some other error; a key with no subkeys fails at
// index 0 and gives an empty list.
std::vector<std::string> subkeys_of(RegistryKey const& key)
{
    std::vector<std::string> names;
    for (std::uint32_t i = 0;; ++i) {
        auto name = key.subkey_name(i);
        if (!name) {
            EXPECT_EQ(name.error().code, registry_no_more_items);
            EXPECT_EQ(name.error().message, "No more data is available. (os error 259)");
            return names;
        }
        names.push_back(*name);
    }
}

// Writes only under HKEY_CURRENT_USER; an empty value list still creates the key and its missing
// parents, as the persisted text in WritesPersistAndAreReadByAnotherStore shows.
Result<void> set(RegistryStore& store, std::string_view path, std::vector<NamedValue> const& values = {})
{
    return store.set_values(Hive::CurrentUser, path, values);
}

TEST(RegistryStore, MissingFolderIsAnEmptyRegistry)
{
    ScratchFolder scratch;
    // The absent folder is never created here: a store over it reports the missing-file error on
    // open instead of failing when it is constructed.
    RegistryStore store(scratch / "absent");
    auto key = store.open_key(Hive::LocalMachine, "SOFTWARE");
    ASSERT_FALSE(key);
    EXPECT_EQ(key.error().code, registry_file_not_found);
    EXPECT_EQ(key.error().message, "The system cannot find the file specified. (os error 2)");
}

TEST(RegistryStore, OpensKeysAndValuesWithoutRegardToCase)
{
    ScratchFolder scratch;
    // Two sections name the Zeta key in different case; the later section's value replaces
    // DisplayName, and the Uninstall key still lists Zeta only once.
    write_file(scratch / "HKEY_LOCAL_MACHINE.reg",
        std::string(header) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zeta]\r\n\"DisplayName\"=\"Zeta\"\r\n"
        + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\alpha]\r\n\"EstimatedSize\"=dword:00000400\r\n"
        + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Beta]\r\n"
        + "[HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\uninstall\\ZETA]\r\n\"displayname\"=\"Zeta 2\"\r\n");
    RegistryStore store(scratch.path());

    auto uninstall = store.open_key(Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\UNINSTALL");
    ASSERT_TRUE(uninstall) << uninstall.error().message;
    // The listing is sorted without regard to case and keeps the spelling of the key's first
    // section, Zeta and not ZETA.
    EXPECT_EQ(subkeys_of(**uninstall), (std::vector<std::string> { "alpha", "Beta", "Zeta" }));

    auto zeta = store.open_key(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zeta");
    ASSERT_TRUE(zeta);
    auto name = (*zeta)->value("DISPLAYNAME");
    ASSERT_TRUE(name);
    EXPECT_TRUE(*name == string_value("Zeta 2")) << "a later section adds to the same key";
    auto missing = (*zeta)->value("Publisher");
    ASSERT_FALSE(missing);
    // A missing value reports the same not-found code as a missing key.
    EXPECT_EQ(missing.error().code, registry_file_not_found);

    // CurrentUser reads HKEY_CURRENT_USER.reg, which does not exist in this folder.
    EXPECT_FALSE(store.open_key(Hive::CurrentUser, "SOFTWARE")) << "the other hive has its own file";
}

// Windows lists subkeys by the upper-case form of their UTF-16 units: the signs between "Z" and "a"
// come after the letters, a character beyond U+FFFF (surrogates D800-DFFF) before U+FF21.
TEST(RegistryStore, ListsSubkeysInTheRegistrysOrder)
{
    ScratchFolder scratch;
    std::string text(header);
    // The file order differs from the expected order, so the listing must sort and cannot keep the
    // order of insertion.
    for (char const* name : { "`q", "_Tool", "^z", "]y", "[x", "Beta", "\xef\xbc\xa1", "\xf0\x90\x90\xa8", "\xc3\xa9", "alpha", "\xc3\x9f", "SS" })
        text += "[HKEY_LOCAL_MACHINE\\Uninstall\\" + std::string(name) + "]\r\n";
    write_file(scratch / "HKEY_LOCAL_MACHINE.reg", text);
    RegistryStore store(scratch.path());
    auto key = store.open_key(Hive::LocalMachine, "Uninstall");
    ASSERT_TRUE(key);
    // SS comes before the bracket names because S is 0x53 and [ is 0x5B once both are compared in
    // upper case.
    EXPECT_EQ(subkeys_of(**key),
        (std::vector<std::string> { "alpha", "Beta", "SS", "[x", "]y", "^z", "_Tool", "`q", "\xc3\xa9", "\xc3\x9f", "\xf0\x90\x90\xa8", "\xef\xbc\xa1" }))
        << "ss and its sharp s are two names, as the registry's upper case keeps them apart";
}

TEST(RegistryStore, WritesPersistAndAreReadByAnotherStore)
{
    ScratchFolder scratch;
    // The registry subfolder does not exist yet; the first write must create it.
    auto folder = scratch / "registry";
    {
        RegistryStore store(folder);
        ASSERT_TRUE(set(store, "Software\\Classes\\AppUserModelId\\Tovalen", { { "ShowInSettings", dword_value(0) } }));
        // Writing an existing ancestor again in other case, with no values, neither renames it nor
        // adds a section: the file keeps the Software\Classes spelling.
        ASSERT_TRUE(set(store, "software\\classes"));
        // A value named in other case replaces the existing one in place and keeps its first
        // spelling and position, while the new name is added after it.
        ASSERT_TRUE(set(store, "Software\\Classes\\AppUserModelId\\Tovalen", { { "showinsettings", dword_value(1) }, { "DisplayName", string_value("Tovalen") } }));
    }
    // Every ancestor gets its own empty section, sections are separated by a blank line, lines end
    // in CRLF, and the file ends after the last value line.
    EXPECT_EQ(read_file(folder / "HKEY_CURRENT_USER.reg"),
        std::string(header) + "[HKEY_CURRENT_USER\\Software]\r\n\r\n[HKEY_CURRENT_USER\\Software\\Classes]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Classes\\AppUserModelId]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Classes\\AppUserModelId\\Tovalen]\r\n"
            "\"ShowInSettings\"=dword:00000001\r\n\"DisplayName\"=\"Tovalen\"\r\n");
    // Only a hive that was written gets a file.
    EXPECT_FALSE(std::filesystem::exists(folder / "HKEY_LOCAL_MACHINE.reg"));

    // A second store on the same folder knows only the persisted text, and finds the key by its
    // path written in upper case.
    RegistryStore again(folder);
    auto key = again.open_key(Hive::CurrentUser, "SOFTWARE\\CLASSES\\APPUSERMODELID\\TOVALEN");
    ASSERT_TRUE(key);
    EXPECT_TRUE(*(*key)->value("DisplayName") == string_value("Tovalen"));
}

TEST(RegistryStore, WritesThroughALinkedHive)
{
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "registry");
    // write_hive_file puts the hive into the shared folder directly, without a store.
    std::vector<HiveKey> keys { { "Software\\Other", { { "Keep", string_value("me") } } } };
    ASSERT_TRUE(write_hive_file(scratch / "shared", Hive::CurrentUser, keys));
    // A relative link target is resolved from the folder holding the link, so it points into the
    // sibling shared folder.
    std::filesystem::create_symlink("../shared/HKEY_CURRENT_USER.reg", scratch / "registry" / "HKEY_CURRENT_USER.reg");
    RegistryStore store(scratch / "registry");
    ASSERT_TRUE(set(store, "Software\\New"));
    // The write must update the link's target and leave the link in place rather than replace it
    // with a regular file; the shared store then sees both the new key and the kept value.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "registry" / "HKEY_CURRENT_USER.reg"));
    RegistryStore shared(scratch / "shared");
    EXPECT_TRUE(shared.open_key(Hive::CurrentUser, "Software\\New"));
    EXPECT_TRUE(*(*shared.open_key(Hive::CurrentUser, "Software\\Other"))->value("Keep") == string_value("me"));
}

// A subkey opens from its key alone, on the version of the hive that key was opened on; only a fresh
// open looks at the file again.
TEST(RegistryStore, SubkeysOpenOnTheVersionTheirKeyWasOpenedOn)
{
    ScratchFolder scratch;
    // The dotless i upper-cases to I: a name written with it is found by its ASCII spelling too.
    std::vector<HiveKey> keys { { "Uninstall\\Zeta", { { "DisplayName", string_value("Zeta") }, { "\xC4\xB1" "d", dword_value(7) } } } };
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::LocalMachine, keys));
    RegistryStore store(scratch.path());
    auto view = store.open_key(Hive::LocalMachine, "uninstall");
    ASSERT_TRUE(view);

    // The file is rewritten with another DisplayName after the view was opened.
    keys[0].values[0].value = string_value("Zeta 2");
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::LocalMachine, keys));
    // The subkey is opened from the pinned view, so it still reads the first version's value.
    auto zeta = (*view)->open_subkey("ZETA");
    ASSERT_TRUE(zeta);
    EXPECT_TRUE(*(*zeta)->value("displayname") == string_value("Zeta")) << "the view's own version";
    EXPECT_TRUE(*(*zeta)->value("ID") == dword_value(7));
    // A fresh open_key reads the file again, and its subkeys see the new value.
    auto fresh = (*store.open_key(Hive::LocalMachine, "Uninstall"))->open_subkey("Zeta");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(*(*fresh)->value("DisplayName") == string_value("Zeta 2"));

    // A subkey absent from the pinned version fails with the same not-found code as open_key.
    auto missing = (*view)->open_subkey("Alpha");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, registry_file_not_found);
}

TEST(RegistryStore, SeesFileChangesBetweenCalls)
{
    ScratchFolder scratch;
    RegistryStore store(scratch.path());
    // The key is missing before the file exists; the later open must still find the file written
    // after this miss.
    EXPECT_FALSE(store.open_key(Hive::LocalMachine, "A"));
    std::vector<HiveKey> keys { { "A", { { "v", qword_value(7) } } } };
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::LocalMachine, keys));
    auto key = store.open_key(Hive::LocalMachine, "a");
    ASSERT_TRUE(key);
    EXPECT_TRUE(*(*key)->value("V") == qword_value(7));
    keys[0].values[0].value = qword_value(8);
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::LocalMachine, keys));
    // 7 and 8 are written in forms of the same length, so the file size stays the same, and the
    // store must still see the rewrite on the very next call.
    EXPECT_TRUE(*(*store.open_key(Hive::LocalMachine, "a"))->value("V") == qword_value(8)) << "a rewrite of the same size at once";
    std::filesystem::remove(scratch / "HKEY_LOCAL_MACHINE.reg");
    // Once the file is deleted, the next open sees an empty hive again.
    EXPECT_FALSE(store.open_key(Hive::LocalMachine, "a"));
}

TEST(RegistryStore, MalformedHiveIsEmptyAndNeverOverwritten)
{
    struct Case {
        char const* what;
        std::string text;
    };
    // Each text breaks the format in its own way: a line that does not parse after a valid
    // section, a 4.00 header, and a hex value cut off after a line continuation.
    Case const cases[] = {
        { "bad line", std::string(header) + "[HKEY_CURRENT_USER\\Keep]\r\n\"a\"=dword:1\r\ngarbage\r\n" },
        { "bad header", "Windows Registry Editor Version 4.00\r\n\r\n[HKEY_CURRENT_USER\\Keep]\r\n" },
        { "truncated hex", std::string(header) + "[HKEY_CURRENT_USER\\Keep]\r\n\"a\"=hex:01,\\" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        auto file = scratch / "HKEY_CURRENT_USER.reg";
        write_file(file, c.text);
        RegistryStore store(scratch.path());
        ::testing::internal::CaptureStderr();
        // No listener is set, so the warning goes to stderr and must name the file and say it is
        // malformed.
        auto key = store.open_key(Hive::CurrentUser, "Keep");
        auto err = ::testing::internal::GetCapturedStderr();
        // Even the valid Keep section before the bad line is not read: the whole file counts as an
        // empty hive.
        EXPECT_FALSE(key) << "nothing of a malformed file is read";
        EXPECT_NE(err.find("HKEY_CURRENT_USER.reg"), std::string::npos) << err;
        EXPECT_NE(err.find("malformed"), std::string::npos) << err;

        // A write to a malformed hive is refused with the corrupt-database error, and the file's
        // text stays byte for byte as it was.
        auto created = set(store, "Software\\Classes");
        ASSERT_FALSE(created);
        EXPECT_EQ(created.error().message, "The configuration registry database is corrupt. (os error 1009)");
        EXPECT_EQ(read_file(file), c.text);
    }
}

// Each version of a hive that cannot be read is told once: those found before anyone listens when
// the listener comes, later ones as they are found.
TEST(RegistryStore, HivesThatCannotBeReadAreToldOncePerVersion)
{
    ScratchFolder scratch;
    auto file = scratch / "HKEY_CURRENT_USER.reg";
    // The parser rejects this value line, so the reported line is 4: the header, the blank line,
    // the section and then the value.
    write_file(file, std::string(header) + "[HKEY_CURRENT_USER\\A]\r\n\"Oops\"=qword:1\r\n");
    RegistryStore store(scratch.path());
    ::testing::internal::CaptureStderr();
    // A read and a refused write both happen before any listener exists; they see one version, so
    // only one message is held back.
    EXPECT_FALSE(store.open_key(Hive::CurrentUser, "A"));
    EXPECT_FALSE(set(store, "A", { { "v", dword_value(1) } }));
    std::vector<std::string> told;
    // Setting the listener delivers the warning found before it was set.
    store.send_warnings_to([&](std::string const& message) { told.push_back(message); });
    auto malformed = "Registry hive " + file.string() + " is malformed (HKEY_CURRENT_USER.reg line 4: a value of an unknown form); it is used as an empty hive and not written";
    EXPECT_EQ(told, std::vector<std::string> { malformed });

    // Opening the unchanged file again must send nothing new.
    EXPECT_FALSE(store.open_key(Hive::CurrentUser, "A"));
    EXPECT_EQ(told.size(), 1u) << "the same version again";

    // Removing and rewriting the file makes a new version, so its different fault is told again.
    std::filesystem::remove(file);
    write_file(file, "garbage");
    EXPECT_FALSE(store.open_key(Hive::CurrentUser, "A"));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "Registry hive " + file.string() + " is malformed (HKEY_CURRENT_USER.reg line 1: the first line is not \"Windows Registry Editor Version 5.00\"); it is used as an empty hive and not written");

    ::chmod(file.c_str(), 0);
    // Mode 0 stops only a process that cannot bypass file modes, so the read runs unprivileged; a
    // fresh store is used so the warning comes from its own first read.
    int outcome = run_unprivileged([&] {
        RegistryStore unreadable(scratch.path());
        std::vector<std::string> warnings;
        unreadable.send_warnings_to([&](std::string const& message) { warnings.push_back(message); });
        (void)unreadable.open_key(Hive::CurrentUser, "A");
        // The reason is the system's text for EACCES, in the store's usual message form.
        return warnings == std::vector<std::string> { "Registry hive " + file.string() + " cannot be read (Permission denied (os error 13)); it is used as an empty hive and not written" } ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0) << "an unreadable file is told with the system's reason";
}

// Whatever the hive's name leads to is the hive: a pipe, a device, a folder, a link loop or a file
// past the bound is a hive that cannot be read, not a missing one. Its views are empty, one warning
// says why, and it is never written: what the name leads to stays as it was.
TEST(RegistryStore, AHiveThatIsNoFileIsUnreadableAndNeverWritten)
{
    namespace fs = std::filesystem;
    struct Case {
        char const* what;
        // Builds the case's object at the hive path; a false return means the system could not
        // make it, and the case is skipped.
        std::function<bool(fs::path const& hive, fs::path const& elsewhere)> make;
        std::string reason;
    };
    // The link target is the bare file name, a relative target in the same folder.
    auto linked = [](fs::path const& hive, fs::path const& elsewhere) {
        fs::create_symlink(elsewhere.filename(), hive);
        return true;
    };
    Case const cases[] = {
        { "a pipe", [](fs::path const& hive, fs::path const&) { return test_files::make_pipe(hive); }, "not a regular file" },
        { "a link to a pipe", [&](fs::path const& hive, fs::path const& elsewhere) { return test_files::make_pipe(elsewhere) && linked(hive, elsewhere); },
            "not a regular file" },
        { "a link to a device", [&](fs::path const& hive, fs::path const& elsewhere) { return test_files::make_null_device(elsewhere) && linked(hive, elsewhere); },
            "not a regular file" },
        { "a folder", [](fs::path const& hive, fs::path const&) { return fs::create_directory(hive); }, "not a regular file" },
        { "a link loop", [](fs::path const& hive, fs::path const&) { fs::create_symlink(hive.filename(), hive); return true; },
            "Too many levels of symbolic links (os error 40)" },
        { "a file past the bound",
            [](fs::path const& hive, fs::path const&) {
                write_file(hive, std::string(header) + "[HKEY_CURRENT_USER\\Keep]\r\n");
                // One byte over most_hive_bytes, so the size check rejects the file no matter what
                // its text holds; the reason names the 512 MiB bound.
                fs::resize_file(hive, most_hive_bytes + 1);
                return true;
            },
            "too large: more than 512 MiB" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        auto hive = scratch / "HKEY_CURRENT_USER.reg";
        // A system that cannot make a pipe or a device skips that case.
        if (!c.make(hive, scratch / "elsewhere"))
            continue;
        // Records the name itself with lstat and what it leads to with stat (type, inode, device
        // number and size), so a replacement or a rewrite changes the tuple. For the link loop,
        // stat fails and its fields stay zero, which still compare equal.
        auto look = [&] {
            struct stat at {}, end {};
            ::lstat(hive.c_str(), &at);
            ::stat(hive.c_str(), &end);
            return std::tuple(at.st_mode, at.st_ino, end.st_mode, end.st_ino, end.st_rdev, end.st_size);
        };
        auto before = look();
        RegistryStore store(scratch.path());
        std::vector<std::string> told;
        store.send_warnings_to([&](std::string const& message) { told.push_back(message); });
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(store.open_key(Hive::CurrentUser, "Keep"));
        // A refused write must not add the key in memory either, as the open that follows checks.
        auto created = set(store, "Software\\Classes");
        EXPECT_FALSE(store.open_key(Hive::CurrentUser, "Software"));
        ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(created);
        EXPECT_EQ(created.error().message, "The configuration registry database is corrupt. (os error 1009)");
        // Three calls give one warning, since the hive does not change between them.
        EXPECT_EQ(told, std::vector<std::string> { "Registry hive " + hive.string() + " cannot be read (" + c.reason + "); it is used as an empty hive and not written" });
        EXPECT_TRUE(look() == before) << "what the hive's name leads to was replaced or changed";
    }
}

TEST(RegistryStore, RefusedWriteKeepsFileAndMemory)
{
    ScratchFolder scratch;
    std::vector<HiveKey> keys { { "K", { { "v", dword_value(1) } } } };
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::CurrentUser, keys));
    auto before = read_file(scratch / "HKEY_CURRENT_USER.reg");
    ::chmod((scratch / "HKEY_CURRENT_USER.reg").c_str(), 0644);
    ::chmod(scratch.path().c_str(), 0555);
    // The file keeps mode 0644 while the folder becomes 0555; in an unprivileged run the write
    // must be refused with the access-denied code and message.
    int outcome = run_unprivileged([&] {
        RegistryStore store(scratch.path());
        auto result = set(store, "K", { { "v", dword_value(2) } });
        if (result || result.error().code != registry_access_denied || result.error().message != "Access is denied. (os error 5)")
            return 1;
        auto kept = store.open_key(Hive::CurrentUser, "K");
        // The refused write must leave the store's hive holding the old value 1.
        return kept && *(*kept)->value("v") == dword_value(1) ? 0 : 2;
    });
    ::chmod(scratch.path().c_str(), 0700);
    // The folder mode was restored just above, before any expectation, so the scratch folder can
    // still be removed.
    EXPECT_EQ(outcome, 0) << "1: the write was not refused as access denied; 2: memory changed";
    EXPECT_EQ(read_file(scratch / "HKEY_CURRENT_USER.reg"), before);
}

TEST(RegistryStore, FailedWriteChangesNothingInMemory)
{
    ScratchFolder scratch;
    write_file(scratch / "not-a-folder", "x");
    // The folder path names a regular file, so the write fails and the raw ENOTDIR is passed
    // through as the error code.
    RegistryStore store(scratch / "not-a-folder");
    auto result = set(store, "K");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ENOTDIR);
    // The key that the failed write would have added is absent in memory too.
    EXPECT_FALSE(store.open_key(Hive::CurrentUser, "K"));
}

TEST(RegistryStore, RefusesNamesAFileLineCannotHold)
{
    ScratchFolder scratch;
    RegistryStore store(scratch.path());
    ASSERT_TRUE(set(store, "K"));
    // A newline in a key path or a carriage return in a value name would split a .reg line, so
    // both are refused as an incorrect parameter.
    for (auto result : { set(store, "K\\a\nb"), set(store, "K", { { "v", dword_value(1) }, { "a\r", dword_value(1) } }) }) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, "The parameter is incorrect. (os error 87)");
    }
    RegistryStore again(scratch.path());
    auto kept = again.open_key(Hive::CurrentUser, "K");
    ASSERT_TRUE(kept);
    // The valid v was in the same refused call as the bad name, and it was not written either.
    EXPECT_FALSE((*kept)->value("v")) << "the values of a refused call go together";
}

// Random writes of none, one or two values against a plain model; a second store on the same folder
// must read back exactly the model, whatever letter case each call used.
TEST(RegistryStore, RandomWritesPersistAsAModelSaysTheyShould)
{
    // Models the store's case folding for the names this test uses: ASCII letters become lower
    // case, and the one two-byte upper-case letter in parts is mapped to its lower-case partner.
    auto folded = [](std::string text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "\xc3\x84") == 0) {
                out += "\xc3\xa4";
                ++i;
            } else {
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            }
        }
        return out;
    };
    struct ModelKey {
        std::vector<std::pair<std::string, RegistryValue>> values;
    };
    // Some parts differ only in case, so paths collide as the store would fold them, and x y puts
    // a space in a name.
    char const* const parts[] = { "A", "a", "B", "\xc3\x84", "\xc3\xa4", "x y" };
    // Value names also differ only in case, and one of them is empty.
    char const* const names[] = { "v", "V", "w", "" };
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScratchFolder scratch;
        std::mt19937 random(seed);
        std::map<std::string, ModelKey> model;
        RegistryStore store(scratch.path());
        for (int op = 0; op < 30; ++op) {
            std::string path;
            // Depth 1 to 3, with parts picked by modulo from the seeded generator, so each seed
            // replays the same calls.
            for (auto depth = 1 + random() % 3; depth > 0; --depth)
                path += (path.empty() ? "" : "\\") + std::string(parts[random() % 6]);
            std::vector<NamedValue> values;
            // Zero to two values per call; a call with none still creates the key.
            for (auto count = random() % 3; count > 0; --count)
                values.push_back({ names[random() % 4], dword_value(static_cast<std::uint32_t>(random())) });
            ASSERT_TRUE(set(store, path, values));

            // Adds every ancestor prefix to the model, as set_values creates missing parents;
            // after the last part end equals the size, so start passes it and the loop stops.
            std::string prefix;
            for (std::size_t start = 0; start <= path.size();) {
                auto end = path.find('\\', start);
                if (end == std::string::npos)
                    end = path.size();
                prefix += (prefix.empty() ? "" : "\\") + path.substr(start, end - start);
                // Model keys are folded, so paths written in different case land in one entry.
                model[folded(prefix)];
                start = end + 1;
            }
            // A value whose folded name matches an existing one replaces its value and keeps the
            // first spelling, as the store does; any other value is appended.
            auto& held = model[folded(path)].values;
            for (auto const& [name, value] : values) {
                auto same = std::find_if(held.begin(), held.end(), [&](auto const& entry) { return folded(entry.first) == folded(name); });
                if (same == held.end())
                    held.emplace_back(name, value);
                else
                    same->second = value;
            }
        }

        // A second store knows only the file, so any difference from the model means the written
        // text was wrong.
        RegistryStore again(scratch.path());
        for (auto const& [path, key] : model) {
            SCOPED_TRACE(path);
            // Paths and names are given in the model's folded spelling, which must match whatever
            // case the calls used.
            auto opened = again.open_key(Hive::CurrentUser, path);
            ASSERT_TRUE(opened);
            for (auto const& [name, value] : key.values)
                EXPECT_TRUE(*(*opened)->value(name) == value);
            std::size_t children = 0;
            for (auto const& [other, unused] : model)
                children += other.size() > path.size() && other.starts_with(path + "\\") && other.find('\\', path.size() + 1) == std::string::npos;
            // Equal counts show that no extra key was made from a duplicate written in other case.
            EXPECT_EQ(subkeys_of(**opened).size(), children);
        }
    }
}

}
