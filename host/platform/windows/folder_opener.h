#pragma once

#include <string>

namespace vantrel::platform::windows {

// The command line that hands explorer the folder, UTF-8 text, as its one argument.
std::wstring explorer_command_line(std::string const& folder);

}
