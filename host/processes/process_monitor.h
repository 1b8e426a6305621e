#pragma once

#include "commands/app_handle.h"
#include "commands/async_runtime.h"
#include "usage/analytics_manager.h"

#include <chrono>
#include <memory>
#include <string>

namespace vantrel {

// When the monitor looks: first after the launch, then after each check. Shorter only in tests.
struct MonitorTimings {
    std::chrono::milliseconds first_check { 3000 };
    std::chrono::milliseconds interval { 5000 };
};

// What a monitor reaches through the application: the runtime its waits run on, the pages it
// tells, and the usage store (none when setup registered no store).
struct MonitorContext {
    AsyncRuntime* runtime = nullptr;
    AppHandle* app = nullptr;
    std::shared_ptr<AnalyticsManager> store;
    MonitorTimings timings;
};

// Starts the monitor of one launch as a task and returns at once. The task counts the launch,
// credits 5 seconds of play time per check that finds a process of the executable's file name
// (or of the executable a link leads to), saves the store after each change, and sends "app-stopped" with the App key to every page once
// none runs. Nothing cancels it; when the runtime ends first, it is dropped unfinished.
void start_process_monitor(MonitorContext const& context, std::string app_key, std::string const& executable);

}
