#pragma once

#include <string>

namespace vantrel {

// True when the file's PE header declares the Windows console subsystem. Reads at most 12 bytes;
// any failure to read and any wrong magic answers false.
bool is_console_executable(std::string const& path);

}
