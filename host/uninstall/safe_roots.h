#pragma once

#include "platform/file_system.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A leftover root as deletions are checked against it. Known by what its folder is as well as by its
// path, so that no other path to the folder (a mount of one folder at another place) hides it.
struct SafeRoot {
    // Resolved, trailing separators removed; the root's value as it stands when it cannot be resolved.
    std::string folded; // lowercased
    std::string exact;  // as the file system spells it
    // The root's folder, then each folder above it as far as they can be opened; empty when the
    // root's own folder cannot be.
    std::vector<platform::FolderIdentity> lineage;
};

// The leftover roots, read anew. A root that is a file system's root by its form (a folder without a
// parent) is left out, since everything would lie below it.
std::vector<SafeRoot> safe_roots();

// The folders that no removal may enter or remove: every root's and every folder's above one.
std::vector<platform::FolderIdentity> kept_folders(std::vector<SafeRoot> const& roots);

// The path's resolved form (the path as given when it cannot be resolved), lowercased.
std::string folded_path(std::string const& path);

// Whether `path` continues `root` with a separator and at least one more character.
bool is_strictly_below(std::string_view path, std::string_view root);

// The safe test on lowercased forms, so that letter case never matters: below a root, and neither
// a root itself nor a folder that holds one (a user's variables may put one root below another).
bool is_below_safe_root(std::string_view folded, std::vector<SafeRoot> const& roots);

// The same test on a location whose folders are resolved, compared byte for byte: where a removal
// really lands. The nearest root it lies below; none when it is not safe.
SafeRoot const* safe_root_below(std::string_view location, std::vector<SafeRoot> const& roots);

// Whether the folder `name` of `folder` is a root or holds one, by what the folders are rather than
// by their paths. A link or a file is neither; a folder that cannot be identified counts as one.
bool is_or_holds_root(platform::OpenFolder const& folder, std::string const& name, std::vector<SafeRoot> const& roots);

}
