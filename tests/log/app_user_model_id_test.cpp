#include "log/app_user_model_id.h"
#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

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
    std::vector<HiveKey> before { { key_path, { { "ShowInSettings", dword_value(0) } } }, { "Software\\Other", { { "Keep", string_value("me") } } } };
    ASSERT_TRUE(write_hive_file(scratch.path(), Hive::CurrentUser, before));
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
    EXPECT_EQ(name->data, (std::vector<std::uint8_t> { 'T', 0, 'o', 0, 'v', 0, 'a', 0, 'l', 0, 'e', 0, 'n', 0, 0, 0 }));
    EXPECT_TRUE(*(*key)->value("ShowInSettings") == dword_value(1));
    EXPECT_FALSE((*key)->subkey_name(0));
    EXPECT_TRUE(*(*registry.open_key(Hive::CurrentUser, "Software\\Other"))->value("Keep") == string_value("me"));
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
    EXPECT_EQ(read_file(scratch / "HKEY_CURRENT_USER.reg"), malformed);
}

}
