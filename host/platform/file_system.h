#pragma once

#include "platform/descriptor.h"

#include "support/result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

// The separator this system puts between a folder and a name.
#if defined(_WIN32)
inline constexpr char path_separator = '\\';
#else
inline constexpr char path_separator = '/';
#endif

bool is_path_separator(char c);

// Whether a folder's path joined with this entry name names that entry again. A name that is not
// text does not, and neither does one that the system reads as another: on Windows a path drops a
// trailing dot or blank and names a device for CON, NUL or COM1, with or without an extension.
bool path_can_name(std::string const& name);

// Whether the path, by its form alone, names a folder without a parent, below which lies everything
// of its volume: "/" on Linux; a drive's root or a share's on Windows, in any of its forms.
bool names_volume_root(std::string const& path);

enum class PathKind {
    Missing,
    File,
    Folder,
    Other,
};

// What the path names, links followed; a path that cannot be examined counts as missing.
PathKind path_kind(std::string const& path);

// The path's final absolute form: links, "." and ".." resolved. Fails when the path names nothing.
Result<std::string> resolve_path(std::string const& path);

// A folder's entry, with its kind when the listing itself tells it: a file or a folder that is not a
// link. A link, or an entry the listing does not type, has no kind here.
struct ListedName {
    std::string name;
    std::optional<PathKind> kind;
};

// The entries of a folder (links followed to it), one level, without "." and "..".
Result<std::vector<ListedName>> folder_listing(std::string const& path);

// A file opened for reads at given offsets; closed when destroyed.
class FileReader {
public:
    static Result<FileReader> open(std::string const& path);

    // Fills the whole buffer from `offset`; a short read is an error.
    Result<void> read_exact(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

    // One read of up to the buffer's size from `offset`: the number of bytes read, fewer at the end.
    Result<std::size_t> read_some(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

    Result<std::uint64_t> size() const;

private:
    explicit FileReader(NativeHandle handle) : m_fd(handle) { }
    Descriptor m_fd;
};

enum class EntryKind {
    File,
    Folder,
    Link,
    Unreadable,
};

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Unreadable;
    std::uint64_t size = 0; // files only, as the listing reports it
};

// Tells whether two open folders are the same folder reached through the same mount.
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t node = 0;
    // Where the system can mount one folder of a volume at another place (a bind mount), the mount
    // the folder is reached through; 0 where it cannot.
    std::uint64_t mount = 0;

    bool operator==(FolderIdentity const&) const = default;

    bool same_mount(FolderIdentity const& other) const { return volume == other.volume && mount == other.mount; }

    // The same folder, through whichever mount it is reached.
    bool same_folder(FolderIdentity const& other) const { return volume == other.volume && node == other.node; }
};

// What remove_empty_subfolder answers when the name no longer bears the folder it was to remove.
inline Error replaced_folder() { return Error { 0, "another folder was put in its place" }; }

// A folder's permissions as allow_entry_removal found them, to be put back.
struct FolderPermissions {
    std::uint32_t bits = 0;
};

// An open folder: its entries and its subfolders are reached relative to it, links never followed.
class OpenFolder {
public:
    // Links in the path are followed. Where the system can, a folder that may be neither listed nor
    // searched is opened as well, as by open_subfolder.
    static Result<OpenFolder> open(std::string const& path);

    // Opens the folder that a resolved path names, refusing a link at every step, so that a link
    // put in after the path was resolved cannot lead anywhere else.
    static Result<OpenFolder> open_resolved(std::string const& resolved_path);

    Result<std::vector<FolderEntry>> list() const;

    // A folder that may be neither listed nor searched is opened as well: listing it then fails
    // until allow_entry_removal lets it.
    Result<OpenFolder> open_subfolder(std::string const& name) const;
    Result<OpenFolder> open_parent() const;
    Result<FolderIdentity> identity() const;

    // What the entry itself is; a link is not followed.
    Result<EntryKind> entry_kind(std::string const& name) const;

    // Removes an entry that is not a folder: a file (read-only ones too), or a link itself.
    Result<void> remove_entry(std::string const& name) const;

    // Removes the empty subfolder `name` only while it is the folder `expected` (through whichever
    // mount), so that a folder renamed into its place since it was emptied stays. Where the system
    // removes a folder only by its name, what bears the name is looked at just before.
    Result<void> remove_empty_subfolder(std::string const& name, FolderIdentity const& expected) const;

    // Lets this folder be listed and its entries be removed where its own permissions do not,
    // when the user may change them. The permissions it had, when they were changed.
    Result<std::optional<FolderPermissions>> allow_entry_removal() const;

    // Puts back what allow_entry_removal changed.
    Result<void> restore_permissions(FolderPermissions permissions) const;

private:
    explicit OpenFolder(NativeHandle handle) : m_fd(handle) { }
    Descriptor m_fd;
};

}
