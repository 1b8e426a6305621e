/*
 * Implements the shell's window and application interfaces in memory, so setup code and tray
 * handlers can be driven by tests. FakeApp keeps its windows in a map by label and creates a
 * FakeWindow whenever add is called or create_window succeeds. Every request (window specs, tray
 * icons, hot keys, exit codes, emitted events) is recorded in public vectors that tests inspect.
 * The refuse flags on the app and the failing flag on a window make the matching calls return an
 * Error, but only after the request has been recorded.
 */
#pragma once

#include "platform/shell.h"

#include <map>
#include <memory>
#include <vector>

namespace vantrel::testing {

// Records what handlers and setup do to windows; every operation can be made to fail.
class FakeWindow final : public platform::ShellWindow {
public:
    explicit FakeWindow(std::string label, bool visible)
        : visible(visible)
        , m_label(std::move(label))
    {
    }

    std::string_view label() const override { return m_label; }
    Result<void> show() override { return record("show", [&] { visible = true; }); }
    Result<void> hide() override { return record("hide", [&] { visible = false; }); }
    Result<void> center() override { return record("center", [] { }); }
    Result<void> focus() override { return record("focus", [] { }); }
    void apply_state(platform::WindowState const& state) override { applied.push_back(state); }
    // Always reports a default state; states passed to apply_state are only recorded in applied.
    platform::WindowState current_state() const override { return platform::WindowState {}; }
    Result<bool> is_visible() const override
    {
        // failing makes visibility queries fail too, although they are not logged in calls.
        if (failing)
            return Error { 0, "no answer" };
        return visible;
    }

    std::vector<std::string> calls;
    std::vector<platform::WindowState> applied;
    bool visible;
    bool failing = false;

private:
    // Every window operation goes through here. The name is logged first, even when failing is
    // set, and the change is applied only when the operation succeeds.
    template<typename F>
    Result<void> record(char const* name, F change)
    {
        calls.emplace_back(name);
        if (failing)
            return Error { 0, "failed" };
        change();
        return {};
    }

    std::string m_label;
};

class FakeApp final : public platform::ShellApp {
public:
    FakeWindow& add(std::string label, bool visible)
    {
        // operator[] creates the slot when the label is new; an existing window with the same
        // label is replaced.
        auto& slot = open[label];
        slot = std::make_unique<FakeWindow>(label, visible);
        return *slot;
    }

    platform::ShellWindow* window(std::string_view label) override
    {
        auto it = open.find(std::string(label));
        // An unknown label gives null.
        return it == open.end() ? nullptr : it->second.get();
    }
    std::vector<platform::ShellWindow*> windows() override
    {
        std::vector<platform::ShellWindow*> all;
        // The order follows the map, which is sorted by label.
        for (auto const& [label, window] : open)
            all.push_back(window.get());
        return all;
    }
    Result<void> create_window(platform::WindowSpec const& spec) override
    {
        // The spec is recorded before the refusal check, so a refused request still appears in
        // created. register_hot_key records in the same way.
        created.push_back(spec);
        if (refuse_windows)
            return Error { 0, "no window" };
        add(spec.label, spec.visible);
        return {};
    }
    Result<void> create_tray_icon(platform::TrayIconSpec spec) override
    {
        trays.push_back(std::move(spec));
        if (refuse_tray)
            return Error { 0, "no tray" };
        return {};
    }
    Result<void> register_hot_key(std::string_view shortcut) override
    {
        hot_keys.emplace_back(shortcut);
        if (refuse_hot_key)
            return Error { 0, "held elsewhere" };
        return {};
    }
    void exit(int code) override { exit_codes.push_back(code); }
    void emit(std::string_view event, std::string payload) override { emitted.emplace_back(event, std::move(payload)); }

    std::map<std::string, std::unique_ptr<FakeWindow>> open;
    std::vector<std::pair<std::string, std::string>> emitted;
    std::vector<platform::WindowSpec> created;
    std::vector<platform::TrayIconSpec> trays;
    std::vector<std::string> hot_keys;
    std::vector<int> exit_codes;
    bool refuse_windows = false;
    bool refuse_tray = false;
    bool refuse_hot_key = false;
};

}
