/*
 * Builds four one-line machine descriptions from injected sources: the OS from the registry
 * version key or, without it, the os_version source; CPU and user from environment variables; RAM
 * from the memory status. Each text has its own fallback, so get_system_diagnostics yields four
 * strings and no error.
 */
#include "log/system_texts.h"

#include "support/utf8.h"
#include "text/utf16.h"

#include <cstdio>

namespace vantrel {

namespace {

constexpr std::string_view version_key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

std::string variable_or_unknown(SystemSources const& sources, std::string_view name)
{
    // An unset variable or one that is not valid UTF-8 becomes "Unknown".
    auto value = sources.environment(name);
    if (!value || !is_valid_utf8(*value))
        return "Unknown";
    return *value;
}

// A string-typed value decoded as text, trailing zeros removed and nothing expanded; else "".
std::string value_text(platform::RegistryKey const& key, std::string_view name)
{
    using platform::ValueType;
    auto value = key.value(name);
    // A missing value, or one of a type other than the three string types, yields an empty text.
    if (!value || (value->type != ValueType::String && value->type != ValueType::ExpandString && value->type != ValueType::MultiString))
        return "";
    // The bytes are read as UTF-16LE; trailing zero units, as stored terminators, are dropped
    // before conversion.
    auto units = utf16le_bytes_to_units(value->data);
    while (!units.empty() && units.back() == 0)
        units.pop_back();
    return utf16_to_utf8(units);
}

std::string os_text(std::string_view product, std::string_view build, std::string_view version)
{
    // With product P, build B and version V the text is "P (Build B, Version V)".
    return std::string(product) + " (Build " + std::string(build) + ", Version " + std::string(version) + ")";
}

}

SystemSources live_system_sources()
{
    return SystemSources {
        &platform::system_registry(),
        [] { return platform::os_version(); },
        [](std::string_view name) { return platform::environment_variable(name); },
        [] { return platform::memory_status(); },
    };
}

std::string get_os_info(SystemSources const& sources)
{
    // The registry pointer must be set; live_system_sources sets it to the system registry.
    auto key = sources.registry->open_key(platform::Hive::LocalMachine, version_key);
    if (!key) {
        // This system keeps no version key unless a hive file holds one: its release files stand in.
        if (auto version = sources.os_version())
            return os_text(version->product_name, version->current_build, version->display_version);
        return "Windows (Unknown Version)";
    }
    // Missing values come back empty, so the text keeps its shape as " (Build , Version )".
    auto product = value_text(**key, "ProductName");
    auto build = value_text(**key, "CurrentBuild");
    auto display = value_text(**key, "DisplayVersion");
    return os_text(product, build, display);
}

std::string get_cpu_info(SystemSources const& sources)
{
    auto cores = variable_or_unknown(sources, "NUMBER_OF_PROCESSORS");
    auto identifier = variable_or_unknown(sources, "PROCESSOR_IDENTIFIER");
    // The architecture part is fixed text; only the core count and description come from the
    // environment.
    return "x86_64 Architecture, " + cores + " Cores, Desc: " + identifier;
}

std::string get_ram_info(SystemSources const& sources)
{
    auto memory = sources.memory();
    if (!memory)
        return "Unknown";
    // Bytes divided by 2^30: 17179869184 total bytes print as 16.00 GB.
    constexpr double gibibyte = 1073741824.0;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Total: %.2f GB, Available: %.2f GB", static_cast<double>(memory->total_bytes) / gibibyte,
        static_cast<double>(memory->available_bytes) / gibibyte);
    return buffer;
}

std::string get_user_info(SystemSources const& sources)
{
    auto user = variable_or_unknown(sources, "USERNAME");
    auto computer = variable_or_unknown(sources, "COMPUTERNAME");
    return "User: " + user + ", Computer: " + computer;
}

SystemDiagnostics get_system_diagnostics(SystemSources const& sources)
{
    SystemDiagnostics diagnostics;
    diagnostics.os_info = get_os_info(sources);
    diagnostics.cpu_info = get_cpu_info(sources);
    diagnostics.ram_info = get_ram_info(sources);
    diagnostics.user_info = get_user_info(sources);
    return diagnostics;
}

Json to_json(SystemDiagnostics const& diagnostics)
{
    Json object = Json::object();
    object["osInfo"] = diagnostics.os_info;
    object["cpuInfo"] = diagnostics.cpu_info;
    object["ramInfo"] = diagnostics.ram_info;
    object["userInfo"] = diagnostics.user_info;
    return object;
}

}
