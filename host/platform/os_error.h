#pragma once

#include "support/result.h"

#include <string>

namespace vantrel {

// The system's text for an error code, trailing line breaks and blanks removed, then " (os error N)".
std::string os_error_text(int code);

// An Error built from the system's error code (an errno value here, a Win32 error code on Windows),
// with the message in the form above.
Error os_error(int code);

}
