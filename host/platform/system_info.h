#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform {

struct MemoryStatus {
    std::uint64_t total_bytes = 0;
    std::uint64_t available_bytes = 0;
};

// Total and available physical memory; nothing when the system does not say.
std::optional<MemoryStatus> memory_status();

// A variable of the process's environment by its Windows name. When it is unset, the names the
// system texts read get this system's counterpart: USERNAME the login name, COMPUTERNAME the host
// name, NUMBER_OF_PROCESSORS the online processor count, PROCESSOR_IDENTIFIER the processor model.
// The bytes are given as they are; they need not be valid UTF-8.
std::optional<std::string> environment_variable(std::string_view name);

// What the operating-system version key would hold, from this system's own release files.
struct OsVersion {
    std::string product_name;
    std::string current_build;
    std::string display_version;
};
std::optional<OsVersion> os_version();

}
