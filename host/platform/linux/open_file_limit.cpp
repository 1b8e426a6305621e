/*
 * Raises the soft open-file limit to the hard limit and remembers the limit it replaced.
 */
#include "platform/open_file_limit.h"

#include "platform/linux/open_file_limit.h"

#include <optional>

namespace vantrel::platform {

namespace {

// Written once at start, before any thread reads it.
std::optional<rlimit> given_limit;

}

void raise_open_file_limit()
{
    rlimit limit {};
    // No change is made when the limit can't be read or is already at its maximum, and then no
    // given limit is recorded.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // The old limit is stored only after the raise succeeded.
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
        given_limit = limit;
}

rlimit const* given_open_file_limit()
{
    return given_limit ? &*given_limit : nullptr;
}

}
