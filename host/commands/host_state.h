#pragma once

#include <memory>

namespace vantrel {

class ActiveProcesses;
class AnalyticsManager;
class AppHandle;
class AsyncRuntime;

// The application's state registry: what the dispatcher hands to command bodies.
struct HostState {
    AsyncRuntime* runtime = nullptr;
    AppHandle* app = nullptr;
    std::shared_ptr<ActiveProcesses> active_processes;
    std::shared_ptr<AnalyticsManager> analytics_manager;
};

}
