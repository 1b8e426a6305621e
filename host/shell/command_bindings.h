#pragma once

#include "commands/dispatcher.h"

namespace vantrel {

// Every command body the host has, each room binding its own.
CommandBodies bind_all_commands();

}
