#include "shell/host_setup.h"

#include "log/app_log.h"
#include "log/app_user_model_id.h"
#include "platform/known_folders.h"
#include "platform/path_text.h"
#include "platform/registry.h"
#include "usage/analytics_manager.h"

namespace vantrel {

void run_windowless_setup(HostState& state, AppIdentity const& identity)
{
    register_app_user_model_id(platform::system_registry());

    auto identifier = path_from_utf8(identity.identifier);
    auto local = platform::local_app_data_folder();
    init_logger(local ? *local / identifier / "logs" / "app.log" : std::filesystem::path("app.log"));
    // A hive file the registry cannot read leaves its keys empty; the log says why, also for the hives
    // read before the log had its path.
    platform::system_registry().send_warnings_to([](std::string const& message) { write_log("WARNING", "registry", message); });

    auto roaming = platform::roaming_app_data_folder();
    auto store = load_analytics(roaming ? *roaming / identifier / "analytics.json" : std::filesystem::path("analytics.json"),
        [](std::string const& message) { write_log("WARNING", "save_analytics", message); });
    // A store registered already stays.
    if (!state.analytics_manager)
        state.analytics_manager = std::move(store);
}

}
