#pragma once

#include <string>

namespace vantrel::platform::windows {

// The command line that hands explorer the folder, UTF-8 text, as its one argument: in double quotes
// when it holds a blank or a comma.
std::wstring explorer_command_line(std::string const& folder);

}
