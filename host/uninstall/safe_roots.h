#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A leftover root as deletions are checked against it, trailing separators removed.
struct SafeRoot {
    std::string folded; // resolved when it can be, then lowercased
    std::string exact;  // resolved when it can be, as the file system spells it
};

// The leftover roots, read anew; a root that is the file system's root is left out, since
// everything would lie below it.
std::vector<SafeRoot> safe_roots();

// The path's resolved form (the path as given when it cannot be resolved), lowercased.
std::string folded_path(std::string const& path);

// Whether `path` continues `root` with a separator and at least one more character.
bool is_strictly_below(std::string_view path, std::string_view root);

// The safe test on lowercased forms, so that letter case never matters: below a root, and neither
// a root itself nor a folder that holds one (a user's variables may put one root below another).
bool is_below_safe_root(std::string_view folded, std::vector<SafeRoot> const& roots);

// The same test on a location whose folders are resolved, compared byte for byte: where a removal
// really lands. The first root it lies below; none when it is not safe.
SafeRoot const* safe_root_below(std::string_view location, std::vector<SafeRoot> const& roots);

}
