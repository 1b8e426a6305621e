#include "platform/windows/path_forms.h"

#include "platform/file_system.h"
#include "platform/windows/wide_text.h"

namespace vantrel::platform::windows {

namespace {

bool is_separator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool is_drive_letter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// The text up to the next separator.
std::wstring_view component_at(std::wstring_view path, std::size_t begin)
{
    std::size_t end = begin;
    while (end < path.size() && !is_separator(path[end]))
        ++end;
    return path.substr(begin, end - begin);
}

}

bool is_absolute_path(std::wstring_view path)
{
    if (path.size() >= 3 && is_drive_letter(path[0]) && path[1] == L':' && is_separator(path[2]))
        return true;
    if (path.size() < 3 || !is_separator(path[0]) || !is_separator(path[1]))
        return false;
    // "\\?\" and "\\.\" lead into the system's own namespace, which has no current folder.
    if (path.size() > 4 && (path[2] == L'?' || path[2] == L'.') && is_separator(path[3]))
        return true;
    auto server = component_at(path, 2);
    std::size_t share_begin = 2 + server.size() + 1;
    return !server.empty() && share_begin < path.size() && !component_at(path, share_begin).empty();
}

namespace {

// How many components follow `begin`; separators, repeated or not, only part them.
std::size_t components_from(std::wstring_view path, std::size_t begin)
{
    std::size_t count = 0;
    while (begin < path.size()) {
        auto component = component_at(path, begin);
        count += component.empty() ? 0 : 1;
        begin += component.size() + 1;
    }
    return count;
}

}

bool is_root_path(std::wstring_view path)
{
    std::wstring ordinary = ordinary_path(path);
    std::wstring_view form = ordinary;
    if (form.size() >= 3 && is_drive_letter(form[0]) && form[1] == L':' && is_separator(form[2]))
        return components_from(form, 3) == 0;
    if (!is_absolute_path(form) || !is_separator(form[0]))
        return false;
    if ((form[2] == L'?' || form[2] == L'.') && is_separator(form[3]))
        return components_from(form, 4) <= 1;
    return components_from(form, 2) <= 2;
}

std::wstring ordinary_path(std::wstring_view path)
{
    constexpr std::wstring_view verbatim = L"\\\\?\\";
    constexpr std::wstring_view verbatim_share = L"\\\\?\\UNC\\";
    if (path.starts_with(verbatim_share))
        return L"\\\\" + std::wstring(path.substr(verbatim_share.size()));
    // Only with its root: "C:" alone would name the drive's current folder.
    if (path.starts_with(verbatim) && path.size() > 6 && is_drive_letter(path[4]) && path[5] == L':' && path[6] == L'\\')
        return std::wstring(path.substr(verbatim.size()));
    return std::wstring(path);
}

std::wstring entry_path_in(std::wstring_view folder, std::wstring_view name)
{
    // A final path's only separator is the backslash; in a verbatim path "/" is part of a name.
    std::wstring path(folder);
    if (!path.ends_with(L'\\'))
        path += L'\\';
    path += name;
    return path;
}

}

namespace vantrel::platform {

bool names_volume_root(std::string const& path)
{
    return windows::is_root_path(windows::widen(path));
}

}
