#pragma once

#include <filesystem>
#include <optional>

namespace vantrel::platform {

// The user's local application-data folder: LOCALAPPDATA when set, else the known folder on Windows
// and $XDG_DATA_HOME (~/.local/share) here. Only absolute values count; nothing when no folder can be
// resolved.
std::optional<std::filesystem::path> local_app_data_folder();

// The user's roaming application-data folder: APPDATA when set, else the known folder on Windows and
// $XDG_CONFIG_HOME (~/.config) here.
std::optional<std::filesystem::path> roaming_app_data_folder();

// The user's folder for application settings: the roaming application data on Windows,
// $XDG_CONFIG_HOME (~/.config) here.
std::optional<std::filesystem::path> config_folder();

// The user's profile folder: USERPROFILE when set, else the known folder on Windows and HOME here.
std::optional<std::filesystem::path> user_profile_folder();

}
