#pragma once

#include "platform/linux/taskkill/taskkill_arguments.h"

#include <string>

namespace vantrel::taskkill {

struct Outcome {
    std::string output;
    std::string errors;
    int exit_code = 0;
};

// Finds the requested processes (and with /T their descendants, children before parents), asks
// them to end (SIGTERM) or ends them (SIGKILL with /F), and reports in taskkill's words. A process
// is signalled through a pidfd opened and checked against the listing it was found in, so one
// that has ended in between is never mistaken for a later process with its id.
Outcome terminate_processes(Request const& request);

}
