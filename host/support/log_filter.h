#pragma once

#include "support/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Levels by verbosity: a record passes a directive when it is at most as verbose as the directive.
enum class LogLevel {
    Off = 0,
    Error = 1,
    Warn = 2,
    Info = 3,
    Debug = 4,
    Trace = 5,
};

struct LogDirective {
    std::optional<std::string> target;
    LogLevel level;

    bool operator==(LogDirective const&) const = default;
};

class LogFilter {
public:
    // Every target at INFO and above: the filter when the variable is not set.
    static LogFilter everything_at_info();

    // Comma-separated directives: "level", "target" or "target=level"; empty pieces are skipped.
    static Result<LogFilter> parse(std::string_view text);

    bool passes(std::string_view target, LogLevel level) const;

    // The most verbose level any directive lets through; records above it need not be formatted.
    LogLevel most_verbose() const;

    std::vector<LogDirective> const& directives() const { return m_directives; }

private:
    std::vector<LogDirective> m_directives;
};

std::optional<LogLevel> parse_log_level(std::string_view text);

}
