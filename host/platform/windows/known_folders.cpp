#include "platform/known_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <iterator>
#include <string>

namespace vantrel::platform {

namespace {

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

// The profile's variable when it holds an absolute path, as the leftover roots and the log folder
// read it; else the system's known folder.
std::optional<std::filesystem::path> variable_or_known_folder(wchar_t const* name, KNOWNFOLDERID const& id)
{
    wchar_t value[32768];
    DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    if (length > 0 && length < std::size(value)) {
        std::filesystem::path folder(std::wstring(value, length));
        if (folder.is_absolute())
            return folder;
    }
    return known_folder(id);
}

}

std::optional<std::filesystem::path> local_app_data_folder()
{
    return variable_or_known_folder(L"LOCALAPPDATA", FOLDERID_LocalAppData);
}

std::optional<std::filesystem::path> roaming_app_data_folder()
{
    return variable_or_known_folder(L"APPDATA", FOLDERID_RoamingAppData);
}

// Application settings roam with the user here.
std::optional<std::filesystem::path> config_folder()
{
    return known_folder(FOLDERID_RoamingAppData);
}

std::optional<std::filesystem::path> user_profile_folder()
{
    return variable_or_known_folder(L"USERPROFILE", FOLDERID_Profile);
}

}
