#pragma once

#include "platform/file_system.h"
#include "support/result.h"

#include <windows.h>

#include <string>

namespace vantrel::platform::windows {

enum class Removal {
    NotFolder, // a file, or a link
    EmptyFolder, // a folder, or a link to one
};

// Removes the entry `name` of the open folder `folder` (whose final path is `folder_path`) through a
// handle to the entry itself, so that a link goes and what it leads to stays. Where the system
// cannot open the entry itself (Wine opens a Unix link's target, and removing that removes the
// target), the entry stays and the answer says why. A read-only entry goes as well; one that stays
// keeps its attribute. With `expected`, the entry goes only while it is that folder, judged on the
// handle that removes it.
Result<void> remove_itself(HANDLE folder, std::wstring const& folder_path, std::wstring const& name, Removal removal,
    FolderIdentity const* expected = nullptr);

}
