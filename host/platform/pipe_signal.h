#pragma once

namespace vantrel::platform {

// From now on a write to a pipe that nobody reads fails with its error (EPIPE) instead of ending
// the process. Programs this process starts keep the default handling.
void ignore_broken_pipe_signal();

}
