#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::platform {

// Where the program keeps its own files (app.log, analytics.json). On Windows the known folders
// local and roaming application data; here LOCALAPPDATA and APPDATA when set, else $XDG_DATA_HOME
// (~/.local/share) and $XDG_CONFIG_HOME (~/.config). Only absolute values count; nothing when no
// folder can be resolved.
std::optional<std::filesystem::path> local_app_data_folder();
std::optional<std::filesystem::path> roaming_app_data_folder();

// The user's folder for application settings: the roaming application data on Windows,
// $XDG_CONFIG_HOME (~/.config) here.
std::optional<std::filesystem::path> config_folder();

// The folders of the user's profile that the environment names, where applications leave folders
// behind.
enum class ProfileFolder {
    LocalAppData,
    RoamingAppData,
    UserProfile,
};

// The folder as UTF-8 text. On Windows only the variable (LOCALAPPDATA, APPDATA, USERPROFILE) names
// it; here the variable when set, else $XDG_DATA_HOME, $XDG_CONFIG_HOME and HOME. A variable that is
// missing, relative or not valid Unicode gives nothing.
std::optional<std::string> profile_folder(ProfileFolder which);

}
