#pragma once

#include "platform/registry.h"
#include "platform/system_info.h"
#include "support/json.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Where the four machine texts come from; tests put fixed sources in.
struct SystemSources {
    platform::Registry* registry = nullptr;
    std::function<std::optional<platform::OsVersion>()> os_version;
    std::function<std::optional<std::string>(std::string_view)> environment;
    std::function<std::optional<platform::MemoryStatus>()> memory;
};

// The running system's own sources.
SystemSources live_system_sources();

std::string get_os_info(SystemSources const& sources);
std::string get_cpu_info(SystemSources const& sources);
std::string get_ram_info(SystemSources const& sources);
std::string get_user_info(SystemSources const& sources);

struct SystemDiagnostics {
    std::string os_info;
    std::string cpu_info;
    std::string ram_info;
    std::string user_info;
};

// The four texts, read fresh, in the order os, cpu, ram, user.
SystemDiagnostics get_system_diagnostics(SystemSources const& sources);

// {"osInfo","cpuInfo","ramInfo","userInfo"} in this order.
Json to_json(SystemDiagnostics const& diagnostics);

}
