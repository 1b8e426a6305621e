#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// A moment in UTC to the nanosecond, over the whole range of four-digit years.
struct UtcTime {
    std::int64_t seconds = 0; // since 1970-01-01T00:00:00Z
    std::uint32_t nanosecond = 0;

    static UtcTime from(std::chrono::system_clock::time_point moment);
    static UtcTime now() { return from(std::chrono::system_clock::now()); }
    bool operator==(UtcTime const&) const = default;
};

// RFC 3339 with "Z": no fraction for whole seconds, else 3, 6 or 9 digits, the fewest that are exact.
std::string format_utc_time(UtcTime time);

// An RFC 3339 date-time with "Z" or a numeric offset, converted to UTC; nothing when it is not one.
std::optional<UtcTime> parse_rfc3339(std::string_view text);

}
