#pragma once

#include "support/result.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vantrel::platform {

// Runs body on a new thread of this name (at most 15 bytes show) with this much stack reserved and
// waits for it. The error texts are
// "unable to create thread with 8MiB stack: ..." and "failed to join on thread: ...".
Result<void> run_on_thread_with_stack(std::string const& name, std::size_t stack_bytes, std::function<void()> body);

}
