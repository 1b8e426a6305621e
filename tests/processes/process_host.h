#pragma once

#include "process_fixtures.h"
#include "processes/process_commands.h"
#include "support/dispatch_host.h"
#include "usage/analytics_manager.h"

#include <mutex>

namespace vantrel::test_files {

// An application handle that keeps every event sent to the pages.
class RecordingApp final : public AppHandle {
public:
    struct Event {
        std::string name;
        Json payload;
    };

    bool hide_window(std::string_view) override { return false; }
    void emit(std::string_view event, Json const& payload) override
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({ std::string(event), payload });
    }
    std::vector<Event> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

// Monitors on a short clock: first check after 200 ms, then every 300 ms.
inline ProcessCommandSettings quick_settings(ApplicationStarter starter = {})
{
    return { std::move(starter), { std::chrono::milliseconds(200), std::chrono::milliseconds(300) } };
}

inline CommandBodies process_bodies(ProcessCommandSettings settings)
{
    auto bodies = bind_all_commands();
    bind_process_commands(bodies, std::move(settings));
    return bodies;
}

// The real dispatcher with the process commands, a started-process table, a usage store in its
// own folder and a page that records events; fixture processes end with it.
struct ProcessHost {
    FixtureArea area;
    RecordingApp pages;
    DispatchHost host;

    explicit ProcessHost(ProcessCommandSettings settings = quick_settings())
        : host(process_bodies(std::move(settings)))
    {
        host.state.app = &pages;
        host.state.active_processes = std::make_shared<ActiveProcesses>();
        host.state.analytics_manager = load_analytics(usage_file());
    }

    std::filesystem::path usage_file() const { return area / "usage" / "analytics.json"; }
    ActiveProcesses& table() { return *host.state.active_processes; }
    AnalyticsManager& store() { return *host.state.analytics_manager; }

    // An install folder holding one fixture under this name.
    std::string install(std::string const& folder, char const* fixture, std::string const& name)
    {
        install_fixture(area / folder, fixture, name);
        return (area / folder).string();
    }

    Json call(std::string const& command, Json args)
    {
        auto answer = host.call(command, std::move(args));
        if (!answer || !answer->resolved)
            throw std::runtime_error(command + " was not answered: " + (answer ? answer->value.dump() : "unhandled"));
        return answer->value;
    }

    bool is_tracked(std::string const& app_key)
    {
        return table().inspect(app_key, [](platform::ChildProcess const&) { return EntryVerdict::Keep; });
    }

    // The process id of the key's tracked child; 0 when there is none.
    pid_t tracked_pid(std::string const& app_key)
    {
        pid_t pid = 0;
        table().inspect(app_key, [&](platform::ChildProcess const& child) {
            pid = static_cast<pid_t>(child.id());
            return EntryVerdict::Keep;
        });
        return pid;
    }
};

inline Json app_args(std::string const& key, std::string const& install_location, std::string const& name = "Game")
{
    return { { "appKey", key }, { "installLocation", install_location }, { "appName", name } };
}

inline Json success()
{
    return { { "success", true }, { "error", nullptr } };
}

inline Json failure(std::string const& message)
{
    return { { "success", false }, { "error", message } };
}

}
