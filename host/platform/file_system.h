#pragma once

#include "platform/descriptor.h"

#include "support/result.h"

#include <cstdint>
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

enum class PathKind {
    Missing,
    File,
    Folder,
    Other,
};

// What the path names, links followed; a path that cannot be examined counts as missing.
PathKind path_kind(std::string const& path);

// The names in a folder, one level, without "." and "..".
Result<std::vector<std::string>> folder_entry_names(std::string const& path);

// A file opened for reads at given offsets; closed when destroyed.
class FileReader {
public:
    static Result<FileReader> open(std::string const& path);


    // Fills the whole buffer from `offset`; a short read is an error.
    Result<void> read_exact(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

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

// An open folder: its entries and its subfolders are reached relative to it, links never followed.
class OpenFolder {
public:
    static Result<OpenFolder> open(std::string const& path);


    Result<std::vector<FolderEntry>> list() const;
    Result<OpenFolder> open_subfolder(std::string const& name) const;
    Result<OpenFolder> open_parent() const;

private:
    explicit OpenFolder(NativeHandle handle) : m_fd(handle) { }
    Descriptor m_fd;
};

}
