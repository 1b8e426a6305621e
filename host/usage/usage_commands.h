#pragma once

#include "commands/dispatcher.h"

namespace vantrel {

// get_app_analytics and get_all_app_analytics.
void bind_usage_commands(CommandBodies& bodies);

}
