#pragma once

#include "platform/file_system.h"
#include "support/result.h"

#include <optional>
#include <string>

namespace vantrel::platform {

// What a walk does with a subfolder it has just opened.
enum class Descent {
    Enter,
    Pass, // not walked; the walk goes on beside it
    Stop, // not walked, and nothing else is entered: the walk leaves the folders it is in
};

// What a walk of a folder tree does with what it meets. Every entry is reached relative to its open
// folder, and links are never followed.
class FolderVisitor {
public:
    virtual ~FolderVisitor() = default;

    // An entry of `folder` that is not a folder: a file, a link, or one whose kind could not be read.
    virtual void entry(OpenFolder const& folder, FolderEntry const& entry) = 0;

    // Whether to walk the subfolder `name` of `above`, just opened as `folder`.
    virtual Descent enter(OpenFolder const& above, std::string const& name, OpenFolder const& folder) = 0;

    // The subfolder `name` of `above` could not be opened.
    virtual void not_opened(OpenFolder const& above, std::string const& name, Error const& error) = 0;

    // A folder's entries could not be listed; it is walked as if empty.
    virtual void unlisted(Error const& error) = 0;

    // Everything below the subfolder `name` of `above` has been walked, and it is closed.
    virtual void left(OpenFolder const& above, std::string const& name) = 0;

    // The walk could not safely reach a folder above again and ends: the error, or none when the
    // folder reached is not the one that was left (it was moved).
    virtual void lost(std::optional<Error> const& error) = 0;
};

// Walks everything below `root`, depth first. Only a bounded number of folders is held open at
// once, however deep the tree: deeper ancestors are closed and reached again through "..", checked
// to be the folder that was left. `root` is closed when the walk ends.
void walk_folder(OpenFolder root, FolderVisitor& visitor);

}
