#pragma once

#include "platform/descriptor.h"
#include "platform/process.h"

#include <mutex>
#include <optional>
#include <sys/types.h>

namespace vantrel::platform {

// A child of this process: its id and a pidfd, which keeps naming this very process after it has
// ended and its id has gone to another. Whoever sees it end first reaps it and keeps the exit code.
struct NativeProcess {
    NativeProcess(pid_t pid, Descriptor pidfd)
        : pid(pid)
        , pidfd(std::move(pidfd))
    {
    }

    pid_t const pid;
    Descriptor const pidfd;
    std::mutex mutex;
    std::optional<int> exit_code;
};

// Reaps the child if it has ended; true once it is reaped (now or before).
bool reap_if_ended(NativeProcess& child);

// Takes a just-started child: from now on it is reaped when it ends, whether or not anybody holds it.
Result<ChildProcess> adopt_child(pid_t pid);

}
