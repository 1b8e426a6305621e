#pragma once

#include "manifest/manifest.h"
#include "shell/shell_config.h"
#include "support/result.h"

namespace vantrel::platform {

// Builds the GTK + WebKitGTK application from the configuration and runs its event loop on this
// thread. Answers the loop's exit code, or the error when the application cannot be built.
Result<int> run_gtk_shell(ShellConfig config, Manifest const& manifest);

}
