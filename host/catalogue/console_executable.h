#pragma once

#include "platform/file_cache.h"

#include <string>

namespace vantrel {

// True when the file's PE header declares the Windows console subsystem: the 12 bytes of the test
// come from the file's head in the cache. Any failure to read and any wrong magic answers false.
bool is_console_executable(platform::FileCache& files, std::string const& path);

}
