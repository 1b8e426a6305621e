#include "platform/open_file_limit.h"

namespace vantrel::platform {

// A Windows process's handles have no per-process soft limit to raise.
void raise_open_file_limit() { }

}
