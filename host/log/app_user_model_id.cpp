/*
 * Writes the two values under the current user's key; the result of set_values is discarded, so a
 * failure goes unreported.
 */
#include "log/app_user_model_id.h"

#include "platform/registry_value.h"

namespace vantrel {

void register_app_user_model_id(platform::Registry& registry)
{
    constexpr std::string_view key = "Software\\Classes\\AppUserModelId\\Tovalen";
    platform::NamedValue const values[] = {
        { "DisplayName", platform::string_value("Tovalen") },
        { "ShowInSettings", platform::dword_value(1) },
    };
    (void)registry.set_values(platform::Hive::CurrentUser, key, values);
}

}
