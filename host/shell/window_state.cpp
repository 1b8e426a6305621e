/*
 * Persists each window's size, position and four flags in a JSON file keyed by window label.
 * WindowStateKeeper reads the file once when it is constructed. As each window is created, it uses
 * plan_window_state to apply or record a state. On save it stores every open window's current
 * state in its map and writes the whole map atomically. One bad entry makes the whole file
 * rejected.
 */
#include "shell/window_state.h"

#include "platform/atomic_file.h"
#include "platform/known_folders.h"
#include "platform/os_error.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"
#include "support/json.h"
#include "support/logging.h"

#include <cstdio>

namespace vantrel {

namespace {

// The file as read: its members by name, so that a file of many names reads in n log n. It is never
// written back as read, so the order the file gave them does not matter.
using StatesDocument = nlohmann::json;

Result<WindowState> state_from_json(StatesDocument const& entry)
{
    if (!entry.is_object())
        return Error { 0, "a window's state is not an object" };
    WindowState state;
    auto read_int = [&](char const* key, int& out) -> bool {
        auto it = entry.find(key);
        if (it == entry.end() || !it->is_number_integer())
            return false;
        auto value = it->get<long long>();
        // Values outside ±1,000,000 are refused, which also keeps the narrowing cast to int in
        // range.
        if (value < -1'000'000 || value > 1'000'000)
            return false;
        out = static_cast<int>(value);
        return true;
    };
    auto read_bool = [&](char const* key, bool& out) -> bool {
        auto it = entry.find(key);
        if (it == entry.end() || !it->is_boolean())
            return false;
        out = it->get<bool>();
        return true;
    };
    // The && chain stops at the first missing or mistyped property, so the error message does not
    // say which one it was.
    bool ok = read_int("width", state.width) && read_int("height", state.height) && read_int("x", state.x)
        && read_int("y", state.y) && read_bool("maximized", state.maximized) && read_bool("visible", state.visible)
        && read_bool("decorated", state.decorated) && read_bool("fullscreen", state.fullscreen);
    // x and y may be negative, but width and height may not; 0 is accepted for both.
    if (!ok || state.width < 0 || state.height < 0)
        return Error { 0, "a window's state lacks a property or has one of the wrong type" };
    return state;
}

}

WindowStatePlan plan_window_state(WindowStates const& saved, std::string_view label)
{
    auto it = saved.find(label);
    // With no entry, or an all-default one, the window keeps its built-in state, is shown and
    // focused, and has that state recorded.
    if (it == saved.end() || it->second.is_default())
        return { std::nullopt, true, true };
    // A real saved state is applied, and the window is shown only if it was visible when saved.
    // Nothing is recorded, because the entry already exists.
    return { it->second, it->second.visible, false };
}

Result<WindowStates> parse_window_states(std::string_view text)
{
    auto json = StatesDocument::parse(text, nullptr, false);
    if (json.is_discarded())
        return Error { 0, "the file is not JSON" };
    if (!json.is_object())
        return Error { 0, "the file does not hold an object" };
    WindowStates states;
    // One bad entry fails the whole file, and its label is appended to the message, e.g. '...
    // (window "main")'.
    for (auto const& [label, entry] : json.items()) {
        auto state = state_from_json(entry);
        if (!state)
            return Error { 0, state.error().message + " (window \"" + label + "\")" };
        states.emplace(label, *state);
    }
    return states;
}

std::string serialize_window_states(WindowStates const& states)
{
    Json json = Json::object();
    for (auto const& [label, state] : states) {
        json[label] = Json {
            { "width", state.width },
            { "height", state.height },
            { "x", state.x },
            { "y", state.y },
            { "maximized", state.maximized },
            { "visible", state.visible },
            { "decorated", state.decorated },
            { "fullscreen", state.fullscreen },
        };
    }
    return json.dump(2) + "\n";
}

Result<WindowStates> read_window_states(std::filesystem::path const& file)
{
    auto bytes = platform::read_whole_file(file, most_window_state_bytes);
    if (!bytes)
        return bytes.error();
    // An empty inner value means the file is missing, which counts as no saved state rather than
    // as an error.
    if (!*bytes)
        return WindowStates {};
    return parse_window_states(**bytes);
}

Result<void> write_window_states(std::filesystem::path const& file, WindowStates const& states)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return Error { error.value(), os_error_text(error.value()) };
    return platform::write_file_atomically(file, serialize_window_states(states));
}

std::filesystem::path window_state_path(std::string_view identifier)
{
    // Without a known config folder, a relative ".config" is used, which resolves against the
    // current working directory.
    auto config = platform::config_folder().value_or(".config");
    return config / path_from_utf8(identifier) / path_from_utf8(window_state_file_name);
}

WindowStateKeeper::WindowStateKeeper(std::filesystem::path file)
    : m_file(std::move(file))
{
    auto saved = read_window_states(m_file);
    if (saved)
        m_saved = std::move(saved.value());
    else
        std::fprintf(stderr, "warning: ignoring %s: %s\n", path_to_utf8(m_file).c_str(), saved.error().message.c_str());
}

void WindowStateKeeper::window_created(platform::ShellWindow& window)
{
    auto plan = plan_window_state(m_saved, window.label());
    if (plan.apply)
        window.apply_state(*plan.apply);
    if (plan.record_current)
        m_saved[std::string(window.label())] = window.current_state();
    if (plan.show_and_focus) {
        (void)window.show();
        (void)window.focus();
    }
}

void WindowStateKeeper::save(platform::ShellApp& app)
{
    // Entries for windows that are no longer open keep their last recorded state.
    for (auto* window : app.windows())
        m_saved[std::string(window->label())] = window->current_state();
    if (auto written = write_window_states(m_file, m_saved); !written)
        log_record("vantrel::window_state", LogLevel::Error, "failed to write " + path_to_utf8(m_file) + ": " + written.error().message);
}

}
