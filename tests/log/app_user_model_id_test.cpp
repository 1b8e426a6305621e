/*
 * Checks that registering the user model id writes the DisplayName and ShowInSettings values into
 * the HKEY_CURRENT_USER hive on each start, and leaves other keys alone. Each test first seeds a
 * hive file in a scratch folder with write_hive_file. It then opens a RegistryStore on that folder
 * and calls register_app_user_model_id. A fresh store reads back what reached the file.
 * hive_writes counts the hive rewrites made while a call runs, and the last test checks that a
 * hive the store cannot parse stays exactly as it was.
 */
#include "log/app_user_model_id.h"
#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace vantrel;
using namespace vantrel::platform;
using vantrel::test_files::read_file;
using vantrel::test_files::ScratchFolder;
using vantrel::test_files::write_file;

namespace {

constexpr char const* key_path = "Software\\Classes\\AppUserModelId\\Tovalen";

TEST(AppUserModelId, WritesExactlyTheTwoValuesAtEveryStart)
{
    ScratchFolder scratch;
    // The seeded key holds a stale ShowInSettings of 0, which must be overwritten, and an
    // unrelated key that must survive the rewrite.
    std::vector<HiveKey> before { { key_path, { { "ShowInSettings", dword_value(0) } } }, { "Software\\Other", { { "Keep", string_value("me") } } } };
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::CurrentUser, before));
    // Two starts, each with a store of its own, so the second finds the first one's values already
    // on disk and must neither duplicate nor drop them.
    for (int start = 0; start < 2; ++start) {
        RegistryStore registry(scratch.path());
        register_app_user_model_id(registry);
    }
    RegistryStore registry(scratch.path());
    auto key = registry.open_key(Hive::CurrentUser, key_path);
    ASSERT_TRUE(key);
    auto name = (*key)->value("DisplayName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, ValueType::String);
    // A string value is stored as two bytes per character, low byte first, with a two-byte zero
    // terminator: seven characters give 16 bytes.
    EXPECT_EQ(name->data, (std::vector<std::uint8_t> { 'T', 0, 'o', 0, 'v', 0, 'a', 0, 'l', 0, 'e', 0, 'n', 0, 0, 0 }));
    EXPECT_TRUE(*(*key)->value("ShowInSettings") == dword_value(1));
    // No subkey at index 0: registration adds values to the key and creates no child keys.
    EXPECT_FALSE((*key)->subkey_name(0));
    EXPECT_TRUE(*(*registry.open_key(Hive::CurrentUser, "Software\\Other"))->value("Keep") == string_value("me"));
}

// How often the hive was written while `body` ran. Each write makes a new file beside the hive and
// renames it over; the creations are counted, since identical rename events may be merged.
int hive_writes(std::filesystem::path const& folder, std::function<void()> const& body)
{
    // Non-blocking, so the read loop below stops once the queued events are drained instead of
    // waiting for more; -1 on setup failure matches no expected count.
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0)
        return -1;
    body();
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    // One read can return several events of varying length; each takes the header size plus len
    // bytes of name, and the inner loop steps by exactly that.
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            // Only creations of the temporary file named after the hive count; other names created
            // in the folder are ignored.
            count += event->len > 0 && std::string(event->name).starts_with(".HKEY_CURRENT_USER.reg.");
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return count;
}

// A kill between two writes would leave the key half-written, and a large hive costs its whole
// rewrite each time: the key and both values go in one write, and none when nothing changes.
TEST(AppUserModelId, OneHiveWriteAtMost)
{
    ScratchFolder scratch;
    std::vector<HiveKey> other { { "Software\\Other", { { "Keep", string_value("me") } } } };
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::CurrentUser, other));
    auto start = [&] {
        RegistryStore registry(scratch.path());
        register_app_user_model_id(registry);
    };
    // With no key yet, the key and both values must reach the file in a single write; an immediate
    // second start finds them equal and writes nothing.
    EXPECT_EQ(hive_writes(scratch.path(), start), 1) << "a new key with its two values";
    EXPECT_EQ(hive_writes(scratch.path(), start), 0) << "the values are in place";

    // The right DisplayName but a ShowInSettings of 0: one write corrects it, and the check below
    // reads the corrected value back.
    std::vector<HiveKey> changed { { key_path, { { "DisplayName", string_value("Tovalen") }, { "ShowInSettings", dword_value(0) } } } };
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::CurrentUser, changed));
    EXPECT_EQ(hive_writes(scratch.path(), start), 1);
    RegistryStore registry(scratch.path());
    EXPECT_TRUE(*(*registry.open_key(Hive::CurrentUser, key_path))->value("ShowInSettings") == dword_value(1));
}

TEST(AppUserModelId, AnUnwritableHiveIsSilent)
{
    ScratchFolder scratch;
    std::string const malformed = "not a hive\n";
    write_file(scratch / "HKEY_CURRENT_USER.reg", malformed);
    RegistryStore registry(scratch.path());
    ::testing::internal::CaptureStderr();
    register_app_user_model_id(registry);
    ::testing::internal::GetCapturedStderr();
    // The captured stderr is discarded so that only the file is checked: the malformed text must
    // still be there byte for byte.
    EXPECT_EQ(read_file(scratch / "HKEY_CURRENT_USER.reg"), malformed);
}

}
