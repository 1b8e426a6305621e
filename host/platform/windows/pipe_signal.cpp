#include "platform/pipe_signal.h"

namespace vantrel::platform {

// This system has no broken-pipe signal: a write to a pipe nobody reads already fails with its
// error, and programs this process starts are not affected.
void ignore_broken_pipe_signal() { }

}
