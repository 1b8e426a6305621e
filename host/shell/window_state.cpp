#include "shell/window_state.h"

#include "shell/json.h"
#include "text/os_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace vantrel {

namespace {

Result<WindowState> state_from_json(Json const& entry)
{
    if (!entry.is_object())
        return Error { 0, "a window's state is not an object" };
    WindowState state;
    auto read_int = [&](char const* key, int& out) -> bool {
        auto it = entry.find(key);
        if (it == entry.end() || !it->is_number_integer())
            return false;
        auto value = it->get<long long>();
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
    bool ok = read_int("width", state.width) && read_int("height", state.height) && read_int("x", state.x)
        && read_int("y", state.y) && read_bool("maximized", state.maximized) && read_bool("visible", state.visible)
        && read_bool("decorated", state.decorated) && read_bool("fullscreen", state.fullscreen);
    if (!ok || state.width < 0 || state.height < 0)
        return Error { 0, "a window's state lacks a property or has one of the wrong type" };
    return state;
}

}

WindowStatePlan plan_window_state(WindowStates const& saved, std::string_view label)
{
    auto it = saved.find(label);
    if (it == saved.end() || it->second.is_default())
        return { std::nullopt, true, true };
    return { it->second, it->second.visible, false };
}

Result<WindowStates> parse_window_states(std::string_view text)
{
    auto json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return Error { 0, "the file is not JSON" };
    if (!json.is_object())
        return Error { 0, "the file does not hold an object" };
    WindowStates states;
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        int error = errno;
        if (error == ENOENT)
            return WindowStates {};
        return Error { error, os_error_text(error) };
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return Error { 0, "the file could not be read" };
    return parse_window_states(text.str());
}

Result<void> write_window_states(std::filesystem::path const& file, WindowStates const& states)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return Error { error.value(), os_error_text(error.value()) };
    // A name of its own, so that two hosts quitting at once never write into the same temporary file.
    std::random_device random;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", random(), random());
    auto temporary = file;
    temporary += suffix;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return Error { errno, os_error_text(errno) };
        out << serialize_window_states(states);
        out.flush();
        if (!out) {
            int code = errno;
            out.close();
            std::filesystem::remove(temporary, error);
            return Error { code, os_error_text(code) };
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Error { error.value(), os_error_text(error.value()) };
    }
    return {};
}

std::filesystem::path window_state_path(std::string_view identifier)
{
    std::filesystem::path config;
    if (char const* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (char const* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        config = ".config";
    return config / std::string(identifier) / std::string(window_state_file_name);
}

}
