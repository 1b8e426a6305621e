#pragma once

#include <string>
#include <vector>

namespace vantrel {

// The folders of the user's profile where applications leave folders behind, in search order: the
// local and the roaming application-data folders and the profile's Documents. A folder whose path
// is not valid Unicode is left out. Read anew at every call.
std::vector<std::string> leftover_roots();

}
