#pragma once

#include "support/result.h"

#include <cstdio>
#include <string_view>

namespace vantrel::platform {

// Gives each standard stream (input, output, error) that the process was started without the null
// device, so that the next file, socket or display connection opened cannot take its place and
// receive what is written to the stream. Call before anything else is opened.
void take_closed_standard_streams();

// Writes the text and flushes the stream; a failure is the system's error.
Result<void> write_and_flush(std::FILE* out, std::string_view text);

}
