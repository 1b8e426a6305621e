#pragma once

#include "platform/registry.h"

namespace vantrel {

// Registers "Tovalen" for the current user, the sender name of the host's notifications: the key
// Software\Classes\AppUserModelId\Tovalen with DisplayName and ShowInSettings, written at every start.
// Every failure is silent.
void register_app_user_model_id(platform::Registry& registry);

}
