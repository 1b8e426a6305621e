#pragma once

#include "support/result.h"

#include <cstdio>
#include <string_view>

namespace vantrel::platform {

// Writes the text and flushes the stream. A stream with no descriptor behind it (a process started
// without one) counts as written; any other failure is the system's error.
Result<void> write_and_flush(std::FILE* out, std::string_view text);

}
