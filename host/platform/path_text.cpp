/*
 * Splits and compares paths as text. The name, folder, extension and stem helpers cut at this
 * system's separators or at the last dot. path_key reduces a path to a text that same_path
 * compares, taking both slashes as separators on any system.
 */
#include "platform/path_text.h"

#include "platform/file_system.h"

#include <vector>

namespace vantrel {

std::string_view file_name_of(std::string_view path)
{
    std::size_t pos = path.size();
    // Walks back to just after the last separator: "a/b.txt" gives "b.txt", and "a/" gives an
    // empty name.
    while (pos > 0 && !platform::is_path_separator(path[pos - 1]))
        --pos;
    std::string_view name = path.substr(pos);
    return name == "." || name == ".." ? std::string_view {} : name;
}

std::string folder_of(std::string_view path)
{
    auto end = path.size();
    while (end > 0 && !platform::is_path_separator(path[end - 1]))
        --end;
    if (end == 0)
        return ".";
    auto parent_end = end - 1;
    while (parent_end > 0 && platform::is_path_separator(path[parent_end - 1]))
        --parent_end;
    // Repeated separators before the name are dropped, but a root keeps its one: "/x" gives "/",
    // "a//b" gives "a", and "C:/x" gives "C:/" because path[1] is ':'.
    if (parent_end == 0 || path[parent_end - 1] == ':')
        ++parent_end;
    return std::string(path.substr(0, parent_end));
}

std::string_view extension_of(std::string_view file_name)
{
    auto dot = file_name.rfind('.');
    // A leading dot does not start an extension: ".profile" has none, and "a.tar.gz" gives "gz"
    // (its stem is "a.tar").
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return file_name.substr(dot + 1);
}

std::string_view stem_of(std::string_view file_name)
{
    auto dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return file_name;
    return file_name.substr(0, dot);
}

std::string join_path(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // An empty folder gets no separator, so the result is the bare name.
    if (!path.empty() && !platform::is_path_separator(path.back()))
        path.push_back(platform::path_separator);
    path.append(name);
    return path;
}

namespace {

struct PathParts {
    bool rooted = false;
    std::vector<std::string_view> components;
};

PathParts split(std::string_view path)
{
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    PathParts parts;
    parts.rooted = !path.empty() && separator(path.front());
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = pos;
        while (end < path.size() && !separator(path[end]))
            ++end;
        auto component = path.substr(pos, end - pos);
        // Empty components from doubled or trailing separators are dropped along with "."; ".." is
        // kept as it is, so "a/../b" and "b" differ.
        if (!component.empty() && component != ".")
            parts.components.push_back(component);
        pos = end + 1;
    }
    return parts;
}

bool is_drive(std::string_view component)
{
    return component.size() == 2 && component[1] == ':'
        && ((component[0] >= 'a' && component[0] <= 'z') || (component[0] >= 'A' && component[0] <= 'Z'));
}

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}

std::string path_key(std::string_view path)
{
    // Components hold no separator, so joining them with one keeps them apart; a rooted path's key
    // begins with the separator and no other key does.
    auto parts = split(path);
    std::string key = parts.rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.components.size(); ++i) {
        auto component = parts.components[i];
        if (i > 0)
            key.push_back('/');
        // Only a leading drive in a path that is not rooted has its letter lowered: "C:\a" and
        // "c:/a" both give "c:/a".
        if (i == 0 && !parts.rooted && is_drive(component)) {
            key.push_back(ascii_lower(component[0]));
            key.push_back(':');
        } else {
            key.append(component);
        }
    }
    return key;
}

bool same_path(std::string_view a, std::string_view b)
{
    return path_key(a) == path_key(b);
}

}
