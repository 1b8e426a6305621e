#pragma once

#include "support/result.h"

#include <cstdio>
#include <string_view>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view start_line = "=== BACKEND RUN START ===\n";

// The start line, flushed. A missing standard output counts as written.
Result<void> write_start_line(std::FILE* out);

// The host from its start line to the shell's event loop; ends the process and never returns.
[[noreturn]] void run();

}
