#pragma once

#include "support/log_filter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view log_filter_variable = "VANTREL_LOG";
inline constexpr std::string_view colour_switch_variable = "NO_COLOR";

// Reads an environment variable; nullopt when unset. Injected so that tests need no process environment.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view)>;

struct LoggingSettings {
    LogFilter filter;
    bool colour = true;
    // Lines for standard error: a filter variable that is not Unicode or does not parse.
    std::vector<std::string> warnings;
};

// Colour unless the switch is set to non-empty Unicode text; the filter from the filter variable.
LoggingSettings read_logging_settings(EnvironmentLookup const& environment);

// Installs the process-wide facility on standard output (once; a second call changes nothing).
void install_logging(LoggingSettings settings);

// One record of the shell's own diagnostics; dropped unless the filter lets it through.
void log_record(std::string_view target, LogLevel level, std::string_view message);

// The most verbose level the installed filter lets through (Off before installation).
LogLevel logging_most_verbose();

}
