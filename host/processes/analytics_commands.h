#pragma once

#include "shell/dispatcher.h"

namespace vantrel {

// get_app_analytics and get_all_app_analytics.
void bind_analytics_commands(CommandBodies& bodies);

}
