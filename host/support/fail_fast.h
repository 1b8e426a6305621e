#pragma once

#include <string_view>

namespace vantrel {

// Writes the text to standard error and ends the process at once, without unwinding or clean-up.
[[noreturn]] void fail_fast(std::string_view text);

}
