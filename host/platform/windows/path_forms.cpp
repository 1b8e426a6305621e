#include "platform/windows/path_forms.h"

namespace vantrel::platform::windows {

namespace {

bool is_drive_letter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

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
