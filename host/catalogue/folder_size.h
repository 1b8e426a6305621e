#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// The sum of the sizes of all files below the folder, wrapping modulo 2^64. Links are neither counted
// nor followed; what cannot be read counts 0.
std::uint64_t dir_size(std::string const& folder);

// The size of an install folder: none when the location is blank or names no folder. The path is used
// exactly as sent.
std::optional<std::uint64_t> calculate_app_size(std::string const& install_location);

}
