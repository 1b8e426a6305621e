#pragma once

#include "support/result.h"

#include <windows.h>

#include <functional>

namespace vantrel::platform::windows {

// Hands every record of the open folder's listing to `record`, from the first ("." and ".." too),
// with the entry's name, its short (8.3) name, its attributes and its reparse tag.
Result<void> for_each_record(HANDLE folder, std::function<void(FILE_ID_BOTH_DIR_INFO const&)> const& record);

}
