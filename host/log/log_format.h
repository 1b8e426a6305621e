#pragma once

#include "log/system_texts.h"
#include "support/civil_time.h"

#include <string>
#include <string_view>

namespace vantrel {

// "%Y-%m-%d %H:%M:%S%.3f": the fraction truncated to whole milliseconds.
std::string format_timestamp(CivilTime const& time);

// "[{}] [{}] [{}]: {}\n"; the message as it is, line breaks and all.
std::string format_log_line(std::string_view timestamp, std::string_view level, std::string_view location, std::string_view message);

// The text appended at every start: a line feed first, the five 11-character labels, two line feeds last.
std::string format_session_banner(std::string_view timestamp, SystemDiagnostics const& texts);

}
