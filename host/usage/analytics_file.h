#pragma once

#include "usage/utc_time.h"
#include "support/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantrel {

// The usage record of one App key.
struct AppAnalytics {
    std::uint32_t launch_count = 0;
    std::optional<UtcTime> last_launched;
    std::uint64_t total_playtime_secs = 0;

    bool operator==(AppAnalytics const&) const = default;
};

using AnalyticsMap = std::unordered_map<std::string, AppAnalytics>;

// {"launch_count","last_launched","total_playtime_secs"}, the time as its text or null.
Json to_json(AppAnalytics const& record);
Json to_json(AnalyticsMap const& records);

// analytics.json: two blanks per level, "{}" when empty, no line break at the end.
std::string format_analytics_file(AnalyticsMap const& records);

// The records of an analytics.json text, or nothing when anything in it breaks the file's rules.
std::optional<AnalyticsMap> parse_analytics_file(std::string_view text);

}
