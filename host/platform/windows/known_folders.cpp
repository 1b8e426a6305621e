#include "platform/known_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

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

std::optional<std::filesystem::path> user_profile_folder()
{
    return known_folder(FOLDERID_Profile);
}

}
