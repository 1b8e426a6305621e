#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The folders an application may have left in the user's profile: below each leftover root, the
// folders named after the application, and inside a folder named after the publisher its
// subfolders named after the application. Roots in their order, entries in listing order; what
// cannot be listed is left out. Links are neither listed nor entered.
std::vector<std::string> find_leftover_folders(std::string const& app_name, std::optional<std::string> const& publisher);

}
