#pragma once

#include "manifest/manifest.h"
#include "commands/host_state.h"

namespace vantrel {

// The setup steps that need no window, shared by the windowed host and the invoker: the user
// model id, the diagnostic log and the usage store, each ignoring its own failure.
void run_windowless_setup(HostState& state, AppIdentity const& identity);

}
