/*
 * Finds the user's local and roaming application folders through the shell's known-folder lookup,
 * and the profile folders through environment variables. Every function answers nullopt when the
 * folder cannot be found. A profile folder also gets nullopt when its value is not an absolute
 * path. Configuration shares the roaming folder.
 */
#include "platform/known_folders.h"

#include "platform/windows/path_forms.h"
#include "platform/windows/wide_text.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <iterator>
#include <string>

namespace vantrel::platform {

namespace {

// Empty when the lookup fails or yields an empty string, so callers never receive a blank path.
std::optional<std::filesystem::path> known_folder(KNOWNFOLDERID const& id)
{
    wchar_t* path = nullptr;
    HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && path && *path)
        folder = std::filesystem::path(path);
    // Freed whether or not the call succeeded.
    CoTaskMemFree(path);
    return folder;
}

wchar_t const* variable_name(ProfileFolder which)
{
    switch (which) {
    case ProfileFolder::LocalAppData:
        return L"LOCALAPPDATA";
    case ProfileFolder::RoamingAppData:
        return L"APPDATA";
    case ProfileFolder::UserProfile:
        return L"USERPROFILE";
    }
    // Reached only for a value outside the three enumerators.
    return L"";
}

}

std::optional<std::filesystem::path> local_app_data_folder()
{
    return known_folder(FOLDERID_LocalAppData);
}

std::optional<std::filesystem::path> roaming_app_data_folder()
{
    return known_folder(FOLDERID_RoamingAppData);
}

// Application settings roam with the user here.
std::optional<std::filesystem::path> config_folder()
{
    return known_folder(FOLDERID_RoamingAppData);
}

std::optional<std::string> profile_folder(ProfileFolder which)
{
    wchar_t value[32768];
    DWORD length = GetEnvironmentVariableW(variable_name(which), value, static_cast<DWORD>(std::size(value)));
    // Zero means the variable is missing or empty. A length at least the buffer's size means the
    // value did not fit, since the call then reports the size it needs. Both give nullopt.
    if (length == 0 || length >= std::size(value))
        return std::nullopt;
    std::wstring_view text(value, length);
    // Shares and verbatim paths count: a network may redirect the profile's folders to a server.
    if (!windows::is_absolute_path(text))
        return std::nullopt;
    return windows::narrow_strict(text);
}

}
