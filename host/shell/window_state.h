#pragma once

#include "platform/shell.h"
#include "support/result.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view window_state_file_name = ".window-state.json";

// The file holds a few hundred bytes for each of the manifest's windows; a longer one is none of ours.
inline constexpr std::size_t most_window_state_bytes = 4 * 1024 * 1024;

using platform::WindowState;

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

// A missing file is no saved state; an unreadable or malformed one, one longer than
// `most_window_state_bytes` and anything that is no regular file is an error the caller reports.
Result<WindowStates> read_window_states(std::filesystem::path const& file);

// Written whole or not at all, and only in place of a regular file or nothing.
Result<void> write_window_states(std::filesystem::path const& file, WindowStates const& states);

// The file in the application's config folder, below the identifier.
std::filesystem::path window_state_path(std::string_view identifier);

// The window-state facility: applies a window's saved state as it is created, shows and focuses a
// window without one, and writes every window's state when the host quits.
class WindowStateKeeper {
public:
    // A damaged or unreadable file is reported once on standard error and taken as no saved state.
    explicit WindowStateKeeper(std::filesystem::path file);

    void window_created(platform::ShellWindow& window);
    void save(platform::ShellApp& app);

private:
    std::filesystem::path m_file;
    WindowStates m_saved;
};

}
