#pragma once

#include <string>
#include <vector>

namespace vantrel::platform {

// The program's arguments in UTF-8, its own name first. On Windows they are read from the UTF-16
// command line, since `argv` there is in the ANSI code page and loses what it cannot hold; an
// unpaired surrogate keeps its own three-byte form, which no UTF-8 reader accepts; none at all when
// the system cannot read the command line. Here they are `argv` itself.
std::vector<std::string> program_arguments(int argc, char** argv);

}
