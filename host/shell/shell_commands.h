/*
 * Declares the greeting helper and the binder of the shell's commands.
 */
#pragma once

#include "commands/dispatcher.h"

#include <string>

namespace vantrel {

std::string greet(std::string const& name);

// greet and hide_launcher.
void bind_shell_commands(CommandBodies& bodies);

}
