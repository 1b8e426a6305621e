#pragma once

#include "usage/utc_time.h"
#include "commands/command_request.h"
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

// The records by App key as a compact JSON object, such records as values and "{}" when empty,
// put into `put` in pieces, in order.
void write_analytics_answer(AnalyticsMap const& records, JsonPieces const& put);

// analytics.json: two blanks per level, "{}" when empty, no line break at the end.
std::string format_analytics_file(AnalyticsMap const& records);

// The records of an analytics.json text, or nothing when anything in it breaks the file's rules.
std::optional<AnalyticsMap> parse_analytics_file(std::string_view text);

}
