/*
 * Converts a system-clock moment to the local zone's civil date and time. It goes through FILETIME
 * ticks and carries the sub-second part separately, because SYSTEMTIME has no nanoseconds.
 */
#include "platform/local_clock.h"

#include <windows.h>

namespace vantrel::platform {

namespace {

// 100-nanosecond intervals from 1601-01-01 to the Unix epoch.
constexpr std::int64_t epoch_in_file_time = 116444736000000000;

}

std::optional<CivilTime> to_local_time(std::chrono::system_clock::time_point moment)
{
    auto since_epoch = moment.time_since_epoch();
    // Floor rather than truncation keeps the fraction non-negative before the epoch: -0.25 s gives
    // seconds -1 and nanosecond 750000000.
    auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    auto nanosecond = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count());
    std::int64_t ticks = seconds.count() * 10'000'000 + epoch_in_file_time;
    // A moment before 1601 has no FILETIME and gives nullopt.
    if (ticks < 0)
        return std::nullopt;
    FILETIME file_time { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
    SYSTEMTIME utc {};
    if (!FileTimeToSystemTime(&file_time, &utc))
        return std::nullopt;
    // The zone's rules for that year: its biases and the year's daylight-saving dates.
    TIME_ZONE_INFORMATION zone {};
    SYSTEMTIME local {};
    if (!GetTimeZoneInformationForYear(utc.wYear, nullptr, &zone) || !SystemTimeToTzSpecificLocalTime(&zone, &utc, &local))
        return std::nullopt;
    return CivilTime { local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, nanosecond };
}

}
