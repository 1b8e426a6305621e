#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// A moment in UTC to the nanosecond, over the whole range of four-digit years. A leap second (":60")
// is the second after :59 of its minute: `seconds` counts that :59 and `nanosecond` is 1e9 or more.
struct UtcTime {
    std::int64_t seconds = 0; // since 1970-01-01T00:00:00Z
    std::uint32_t nanosecond = 0;

    static UtcTime from(std::chrono::system_clock::time_point moment);
    static UtcTime now() { return from(std::chrono::system_clock::now()); }
    bool operator==(UtcTime const&) const = default;
};

// RFC 3339 with "Z": no fraction for whole seconds, else 3, 6 or 9 digits, the fewest that are exact.
// A moment whose UTC clock falls outside the years 0000-9999 (read with an offset from a date at the
// edge of that range) is written with the smallest whole-minute offset that brings it inside, so that
// `parse_rfc3339` reads every text written here back as the same moment.
std::string format_utc_time(UtcTime time);

// An RFC 3339 date-time with "Z" or a numeric offset, leap seconds included, converted to UTC; nothing
// when it is not one.
std::optional<UtcTime> parse_rfc3339(std::string_view text);

}
