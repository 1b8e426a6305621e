#pragma once

#include <sys/resource.h>

namespace vantrel::platform {

// The open-file limit this process was given before it raised its own; nullptr when it has not.
rlimit const* given_open_file_limit();

}
