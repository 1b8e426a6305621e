#pragma once

#include "commands/dispatcher.h"

namespace vantrel {

// get_installed_apps and calculate_app_size.
void bind_catalogue_commands(CommandBodies& bodies);

}
