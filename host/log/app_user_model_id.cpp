#include "log/app_user_model_id.h"

#include "platform/registry_value.h"

namespace vantrel {

void register_app_user_model_id(platform::Registry& registry)
{
    constexpr std::string_view key = "Software\\Classes\\AppUserModelId\\Tovalen";
    if (!registry.create_key(platform::Hive::CurrentUser, key))
        return;
    (void)registry.set_value(platform::Hive::CurrentUser, key, "DisplayName", platform::string_value("Tovalen"));
    (void)registry.set_value(platform::Hive::CurrentUser, key, "ShowInSettings", platform::dword_value(1));
}

}
