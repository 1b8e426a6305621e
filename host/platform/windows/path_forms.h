#pragma once

#include <string>
#include <string_view>

// The forms a Windows path takes beside the drive path: a share (\\server\share\...), a verbatim
// path that the system takes as it stands (\\?\C:\..., \\?\UNC\server\share\...) and a device path
// (\\.\...). This toolchain's std::filesystem reads all three as relative paths.
namespace vantrel::platform::windows {

// Whether the path names the same place whatever the current drive and folder: a drive with its
// root ("C:\"), a share ("\\server\share"), or a verbatim or device path. "C:x" (relative to the
// drive's current folder) and "\x" (below the current drive's root) are not.
bool is_absolute_path(std::wstring_view path);

// Whether the path names a folder without a parent, by its form alone: a drive's root ("C:\"), a
// share's ("\\server\share\"), or a volume's or a device's in the system's own namespace ("\\?\C:\",
// "\\?\UNC\server\share", "\\?\Volume{...}\"), with or without the closing separator.
bool is_root_path(std::wstring_view path);

// The ordinary form of a verbatim path below a drive's root or a share ("\\?\C:\x" is "C:\x",
// "\\?\UNC\server\share\x" is "\\server\share\x"); any other path as it is.
std::wstring ordinary_path(std::wstring_view path);

// The path of a folder's entry: one separator between them, none added after a folder that ends in
// one (a root, "\\?\C:\"), since a verbatim path keeps a doubled separator and names nothing then.
std::wstring entry_path_in(std::wstring_view folder, std::wstring_view name);

}
