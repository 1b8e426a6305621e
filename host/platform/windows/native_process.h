#pragma once

#include "platform/descriptor.h"
#include "platform/process.h"

namespace vantrel::platform {

// A started process: its id and its handle, which keeps naming this very process after it has
// ended, whatever its id then goes to. Nothing needs reaping here.
struct NativeProcess {
    NativeProcess(ProcessId id, Descriptor handle)
        : id(id)
        , handle(std::move(handle))
    {
    }

    ProcessId const id;
    Descriptor const handle;
};

}
