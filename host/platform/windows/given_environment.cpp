#include "platform/given_environment.h"

namespace vantrel::platform {

// The host sets nothing in its own environment on this system, so the programs it starts, which
// inherit that environment, already get the one it was given.
void keep_given_environment() { }

}
