#pragma once

#include "support/result.h"

#include <string>

namespace vantrel::platform::windows {

// The path of what an open handle names, in the form the system accepts at any length ("\\?\C:\...").
Result<std::wstring> final_path_of(void* handle);

}
