/*
 * Zone-free date and time arithmetic. CivilTime holds a calendar reading, and the constexpr
 * functions convert between day counts since 1970-01-01 and proleptic Gregorian dates. They work
 * in 400-year eras of 146097 days and use no table except month lengths.
 */
#pragma once

#include <cstdint>

namespace vantrel {

// A calendar date and clock time, without a zone.
struct CivilTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::uint32_t nanosecond = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr std::int64_t days_from_civil(std::int64_t year, int month, int day)
{
    // Counting years from March puts the leap day last, e.g. 2024-02-10 is treated as the twelfth
    // month of 2023.
    year -= month <= 2;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    auto year_of_era = year - era * 400;
    auto day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    auto day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

constexpr CivilTime civil_from_unix(std::int64_t seconds, std::uint32_t nanosecond)
{
    // Floor division makes times before 1970 land on the earlier day: -1 s gives day -1 and rest
    // 86399, which is 1969-12-31 23:59:59.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    std::int64_t rest = seconds - days * 86400;
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto day_of_era = days - era * 146097;
    auto year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    auto day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    auto mp = (5 * day_of_year + 2) / 153;
    int day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    auto year = year_of_era + era * 400 + (month <= 2);
    return CivilTime { static_cast<int>(year), month, day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60), nanosecond };
}

constexpr bool is_leap_year(std::int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int days_in_month(std::int64_t year, int month)
{
    constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // month must be 1 to 12.
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

}
