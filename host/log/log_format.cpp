/*
 * Builds the texts of the log, the timestamp, one line and the session banner, as strings only;
 * writing them is left to the caller.
 */
#include "log/log_format.h"

#include <cstdio>

namespace vantrel {

std::string format_timestamp(CivilTime const& time)
{
    char buffer[64];
    // Integer division truncates: 123999999 ns prints as .123, never rounded up to .124.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03u", time.year, time.month, time.day, time.hour, time.minute,
        time.second, time.nanosecond / 1000000u);
    return buffer;
}

std::string format_log_line(std::string_view timestamp, std::string_view level, std::string_view location, std::string_view message)
{
    std::string line;
    line.reserve(timestamp.size() + level.size() + location.size() + message.size() + 10);
    line += "[";
    line += timestamp;
    line += "] [";
    line += level;
    line += "] [";
    line += location;
    line += "]: ";
    line += message;
    line += "\n";
    return line;
}

std::string format_session_banner(std::string_view timestamp, SystemDiagnostics const& texts)
{
    std::string const rule(50, '=');
    std::string banner = "\n";
    banner += rule + "\n";
    // Each label is padded to the same width so that the values line up in the file.
    banner += "=== APPLICATION DIAGNOSTIC SESSION STARTED ===\n";
    banner += "Timestamp: " + std::string(timestamp) + "\n";
    banner += "OS Info:   " + texts.os_info + "\n";
    banner += "CPU Info:  " + texts.cpu_info + "\n";
    banner += "RAM Info:  " + texts.ram_info + "\n";
    banner += "Identity:  " + texts.user_info + "\n";
    banner += rule + "\n";
    banner += "\n";
    return banner;
}

}
