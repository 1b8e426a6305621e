#pragma once

#include "platform/file_system.h"
#include "support/result.h"

namespace vantrel::platform::windows {

// What an open handle names, by its volume's serial number and its file index.
Result<FolderIdentity> identity_of(void* handle);

}
