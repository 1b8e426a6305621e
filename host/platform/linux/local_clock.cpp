/*
 * Splits a system clock moment into local calendar fields and keeps the sub-second part as
 * nanoseconds.
 */
#include "platform/local_clock.h"

#include <ctime>

namespace vantrel::platform {

std::optional<CivilTime> to_local_time(std::chrono::system_clock::time_point moment)
{
    auto since_epoch = moment.time_since_epoch();
    // floor, not truncation, keeps the nanoseconds non-negative: half a second before the epoch
    // gives -1 second and 500000000 ns.
    auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    auto nanosecond = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count());
    std::time_t time = static_cast<std::time_t>(seconds.count());
    std::tm fields {};
    // localtime_r need not apply a changed TZ without this.
    tzset();
    if (!localtime_r(&time, &fields))
        return std::nullopt;
    // tm counts years from 1900 and months from 0. Both are shifted to calendar numbers.
    return CivilTime { fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, nanosecond };
}

}
