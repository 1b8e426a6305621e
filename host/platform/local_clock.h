#pragma once

#include "support/civil_time.h"

#include <chrono>
#include <optional>

namespace vantrel::platform {

// The local date and time of a moment by the system's time-zone rules for its year (daylight-saving
// time on the right dates); nothing when the rules give no local time.
std::optional<CivilTime> to_local_time(std::chrono::system_clock::time_point moment);

}
