/*
 * Resolves the user's data, config and profile folders from environment variables. Each lookup
 * tries a Windows-style variable, then an XDG one, then a folder below HOME. profile_folder picks
 * one of these and returns it only as valid UTF-8 text.
 */
#include "platform/known_folders.h"

#include "support/utf8.h"

#include <cstdlib>

namespace vantrel::platform {

namespace {

// A relative value would put the files below whatever folder the program was started in, so it
// counts as unset, as the XDG rules say of their own variables.
std::optional<std::filesystem::path> variable_path(char const* name)
{
    char const* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

// Example: APPDATA unset and XDG_CONFIG_HOME set to "cfg" (relative, so ignored), with
// HOME=/home/u, gives /home/u/.config.
std::optional<std::filesystem::path> known_folder(char const* windows_name, char const* xdg_name, char const* below_home)
{
    if (auto folder = variable_path(windows_name))
        return folder;
    if (auto folder = variable_path(xdg_name))
        return folder;
    if (auto home = variable_path("HOME"))
        return *home / below_home;
    return std::nullopt;
}

// USERPROFILE wins over HOME. Both must be absolute.
std::optional<std::filesystem::path> user_profile_folder()
{
    if (auto folder = variable_path("USERPROFILE"))
        return folder;
    return variable_path("HOME");
}

}

std::optional<std::filesystem::path> local_app_data_folder()
{
    return known_folder("LOCALAPPDATA", "XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> roaming_app_data_folder()
{
    return known_folder("APPDATA", "XDG_CONFIG_HOME", ".config");
}

// The config folder skips the Windows-style variable that roaming_app_data_folder checks first.
std::optional<std::filesystem::path> config_folder()
{
    if (auto folder = variable_path("XDG_CONFIG_HOME"))
        return folder;
    if (auto home = variable_path("HOME"))
        return *home / ".config";
    return std::nullopt;
}

std::optional<std::string> profile_folder(ProfileFolder which)
{
    std::optional<std::filesystem::path> folder;
    switch (which) {
    case ProfileFolder::LocalAppData:
        folder = local_app_data_folder();
        break;
    case ProfileFolder::RoamingAppData:
        folder = roaming_app_data_folder();
        break;
    case ProfileFolder::UserProfile:
        folder = user_profile_folder();
        break;
    }
    // A folder whose bytes are not valid UTF-8 counts as unknown, so callers only ever get UTF-8
    // text.
    if (!folder || !is_valid_utf8(folder->native()))
        return std::nullopt;
    return folder->native();
}

}
