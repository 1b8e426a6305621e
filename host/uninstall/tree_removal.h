#pragma once

#include "platform/file_system.h"
#include "support/result.h"

#include <span>
#include <string>

namespace vantrel {

// Removes the entry `name` of `parent`: a folder with everything below it, or a file or a link
// itself. Everything is reached relative to open folders and links are removed, never followed, so
// that nothing outside the tree is touched even while the tree changes; nor does the removal pass
// into anything mounted inside it, which stays where it is. A folder whose permissions keep its
// owner from listing or emptying it is widened before it is entered, and gets them back if it
// stays. A failure does not stop it: the rest is removed, what could not be stays, and the first
// error is answered. A folder is removed only while its name still bears the folder that was
// emptied. A folder among `kept` (known by what it is, whichever path leads there) is never
// entered nor removed: meeting one ends the removal there and then, and that is the error
// answered; what was removed before stays removed.
Result<void> remove_tree(platform::OpenFolder const& parent, std::string const& name,
    std::span<platform::FolderIdentity const> kept);

}
