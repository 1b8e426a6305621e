#pragma once

#include "platform/process.h"

#include <functional>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace vantrel::platform {

// A child of this process, by its id: the id keeps naming it until it is reaped, and only this
// layer reaps it, under its mutex. Whoever sees it end first reaps it, keeps the exit code and
// calls those waiting for its end.
struct NativeProcess {
    explicit NativeProcess(pid_t pid)
        : pid(pid)
    {
    }

    pid_t const pid;
    std::mutex mutex;
    std::optional<int> exit_code;
    std::vector<std::function<void(int)>> when_ended;
};

enum class ChildState {
    Running,
    Ended,
    Unknown, // the system could not tell
};

// Reaps the child if it has ended.
ChildState reap_if_ended(NativeProcess& child);

// Takes a just-started child: from now on it is reaped when it ends, whether or not anybody holds
// it. It is watched through a pidfd while descriptors are plentiful, else by a check every little
// while, so that a start never fails for want of a descriptor.
ChildProcess adopt_child(pid_t pid);

}
