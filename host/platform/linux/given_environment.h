#pragma once

namespace vantrel::platform {

// The environment for a program this process starts, as "NAME=value" texts ending in a null
// pointer: the one kept at start, else this process's own as it is now.
char* const* environment_for_programs();

}
