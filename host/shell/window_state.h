#pragma once

#include "support/result.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view window_state_file_name = ".window-state.json";

// Size and position in logical pixels; the six kept properties of one window.
struct WindowState {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    // Zero size and position, not maximized, visible, decorated, not full screen: nothing to apply.
    bool is_default() const { return *this == WindowState {}; }
    bool operator==(WindowState const&) const = default;
};

using WindowStates = std::map<std::string, WindowState, std::less<>>;

// What the facility does for a window as it is created.
struct WindowStatePlan {
    // The saved state to apply; none when there is none or it is the all-default one.
    std::optional<WindowState> apply;
    bool show_and_focus = false;
    // The window's current state is recorded when nothing was applied.
    bool record_current = false;
};

WindowStatePlan plan_window_state(WindowStates const& saved, std::string_view label);

Result<WindowStates> parse_window_states(std::string_view text);
std::string serialize_window_states(WindowStates const& states);

// A missing file is no saved state; an unreadable or malformed one is an error the caller reports.
Result<WindowStates> read_window_states(std::filesystem::path const& file);

// Written whole or not at all: a temporary file in the same folder, then a rename.
Result<void> write_window_states(std::filesystem::path const& file, WindowStates const& states);

// The file in the application's config folder: $XDG_CONFIG_HOME, or ~/.config, then the identifier.
std::filesystem::path window_state_path(std::string_view identifier);

}
