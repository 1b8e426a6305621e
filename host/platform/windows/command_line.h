#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform::windows {

// One argument of a command line as the usual Windows rules read it back (CommandLineToArgvW): in
// double quotes when it is empty or holds a blank or a quote, with backslashes doubled before a quote.
std::wstring quoted_argument(std::wstring_view argument);

// The same argument in double quotes whatever it holds.
std::wstring always_quoted_argument(std::wstring_view argument);

}
