#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// The portable code holds paths as UTF-8 text. A std::filesystem::path built from a narrow string
// reads it in the system's ANSI code page on Windows, so every path crosses over through these.

// Invalid UTF-8 becomes U+FFFD on Windows; the bytes are the path here.
std::filesystem::path path_from_utf8(std::string_view text);

// An unpaired surrogate becomes U+FFFD on Windows; the bytes are the text here.
std::string path_to_utf8(std::filesystem::path const& path);

// The last component of a path by this system's separators; empty when the path ends in one.
std::string_view file_name_of(std::string_view path);

// The folder part of a path: "." when it has none; the separator after it stays only when it is the
// root itself ("/", or a drive's root "C:\", since "C:" alone names the current folder on that drive).
std::string folder_of(std::string_view path);

// The part of a file name after its last '.'; none when the only '.' is the first character.
std::string_view extension_of(std::string_view file_name);

// The file name without its last extension.
std::string_view stem_of(std::string_view file_name);

// The folder and the name with one separator between them.
std::string join_path(std::string_view folder, std::string_view name);

// Component-wise equality: "\" and "/" alike, repeated separators once, "." components ignored,
// the drive letter's case ignored, the case of every other component kept.
bool same_path(std::string_view a, std::string_view b);

// A text that two paths share exactly when `same_path` holds for them, for keeping paths in a set.
std::string path_key(std::string_view path);

}
