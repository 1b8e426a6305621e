#pragma once

#include <windows.h>

#include <string>

namespace vantrel::platform::windows {

// Whether `entry`, opened without following at the entry `name` of the open folder `folder`, is that
// entry itself. Opened so, a link is itself on Windows; Wine opens a Unix link's target all the same,
// and the target has a path of its own, which may differ from the link's only in letter case. So the
// entry's final path must be the folder's own final path (`folder_path`) and the name the folder
// lists for `name`, byte for byte. The final path gives every name as stored, as the listing does.
bool is_entry_itself(HANDLE folder, std::wstring const& folder_path, std::wstring const& name, HANDLE entry);

}
