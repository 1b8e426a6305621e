/*
 * Checks that format_utc_time and parse_rfc3339 agree on RFC 3339 text for a UtcTime of whole
 * seconds plus nanoseconds. What is written reads back as the same moment, offsets read as the UTC
 * moment they name, and malformed text is refused. Expected moments are built by `at` from
 * calendar fields, so no case spells out a raw second count.
 */
#include "usage/utc_time.h"
#include "support/civil_time.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// The day number from days_from_civil times 86400, plus the time of day; for 18:02:25 that adds
// 18*3600 + 2*60 + 25 = 64945 seconds.
constexpr std::int64_t at(int year, int month, int day, int hour, int minute, int second)
{
    return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(UtcTimeText, FractionDigitsAreTheFewestThatAreExact)
{
    struct Case {
        std::uint32_t nanosecond;
        char const* text;
    };
    // The fraction is written in whole groups of three digits, the fewest that hold the
    // nanoseconds exactly: 100'000'000 keeps ".100" rather than ".1", and 123'456'700 needs all
    // nine.
    Case const cases[] = {
        { 0, "2026-12-14T18:02:25Z" },
        { 123'000'000, "2026-12-14T18:02:25.123Z" },
        { 100'000'000, "2026-12-14T18:02:25.100Z" },
        { 123'456'000, "2026-12-14T18:02:25.123456Z" },
        { 1'000, "2026-12-14T18:02:25.000001Z" },
        { 123'456'700, "2026-12-14T18:02:25.123456700Z" },
        { 1, "2026-12-14T18:02:25.000000001Z" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        UtcTime time { at(2026, 12, 14, 18, 2, 25), c.nanosecond };
        EXPECT_EQ(format_utc_time(time), c.text);
        EXPECT_EQ(parse_rfc3339(c.text), time);
    }
    EXPECT_EQ(format_utc_time({ at(1969, 12, 31, 23, 59, 59), 0 }), "1969-12-31T23:59:59Z");
    EXPECT_EQ(format_utc_time({ at(2000, 2, 29, 0, 0, 0), 0 }), "2000-02-29T00:00:00Z");
}

TEST(UtcTimeText, ReadsOffsetsAsTheSameMoment)
{
    struct Case {
        char const* text;
        UtcTime time;
    };
    // An offset is subtracted to reach UTC: 12:32:25 at -05:30 is 18:02:25, and 01:00 on
    // 2027-01-01 at +02:00 falls back into 2026. A one-digit fraction ".5" means 500'000'000 ns,
    // and only nine fraction digits are kept.
    Case const cases[] = {
        { "2026-12-14T20:02:25.5+02:00", { at(2026, 12, 14, 18, 2, 25), 500'000'000 } },
        { "2026-12-14T12:32:25-05:30", { at(2026, 12, 14, 18, 2, 25), 0 } },
        { "2027-01-01T01:00:00+02:00", { at(2026, 12, 31, 23, 0, 0), 0 } },
        { "2026-12-14t18:02:25z", { at(2026, 12, 14, 18, 2, 25), 0 } },
        { "2026-12-14T18:02:25+00:00", { at(2026, 12, 14, 18, 2, 25), 0 } },
        { "2026-12-14T18:02:25.1234567891234Z", { at(2026, 12, 14, 18, 2, 25), 123'456'789 } },
        { "2024-02-29T00:00:00Z", { at(2024, 2, 29, 0, 0, 0), 0 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_rfc3339(c.text), c.time);
    }
}

TEST(UtcTimeText, RefusesWhatIsNotADateTime)
{
    // Besides shape errors, the reader checks the calendar and the clock: month 0 or 13, February
    // 29 outside a leap year, April 31, hour 24, minute 60 and second 61 are all refused, while
    // second 60 is read (see the next test).
    for (char const* text : { "", "2026-12-14", "2026-12-14T18:02:25", "2026-12-14 18:02:25Z", "2026-12-14T18:02Z", "2026-13-01T00:00:00Z",
             "2026-00-01T00:00:00Z", "2023-02-29T00:00:00Z", "2026-04-31T00:00:00Z", "2026-12-14T24:00:00Z", "2026-12-14T18:60:00Z",
             "2026-12-14T18:02:61Z", "2026-12-14T18:02:25.Z", "2026-12-14T18:02:25+0200", "2026-12-14T18:02:25+24:00", "2026-12-14T18:02:25Z ",
             " 2026-12-14T18:02:25Z", "26-12-14T18:02:25Z", "2026-1-14T18:02:25Z", "+2026-12-14T18:02:25Z" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_rfc3339(text));
    }
}

// Every text read is written in a form that reads back as the same moment: a leap second keeps its
// ":60", and a moment whose UTC clock leaves the four-digit years keeps an offset.
TEST(UtcTimeText, WhatIsReadIsWrittenSoThatItReadsBack)
{
    struct Case {
        char const* read;
        char const* written;
    };
    // In year 0 an offset that moves UTC before the first day is kept: 05:00 at +23:59 and 00:00
    // at +18:59 both name 05:01 UTC on the day before 0000-01-01.
    Case const cases[] = {
        { "2016-12-31T23:59:60Z", "2016-12-31T23:59:60Z" },
        { "2017-01-01T00:59:60.25+01:00", "2016-12-31T23:59:60.250Z" },
        { "2026-06-30T12:30:60-05:30", "2026-06-30T18:00:60Z" },
        { "0000-01-01T00:00:00+01:00", "0000-01-01T00:00:00+01:00" },
        { "0000-01-01T00:00:30.5+00:01", "0000-01-01T00:00:30.500+00:01" },
        { "0000-01-01T05:00:00+23:59", "0000-01-01T00:00:00+18:59" },
        { "0000-01-01T00:00:60+00:01", "0000-01-01T00:00:60+00:01" },
        { "0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z" },
        { "9999-12-31T23:59:59-01:00", "9999-12-31T23:59:59-01:00" },
        { "9999-12-31T23:59:59.999999999-00:01", "9999-12-31T23:59:59.999999999-00:01" },
        { "9999-12-31T23:59:60-00:30", "9999-12-31T23:59:60-00:30" },
        { "9999-12-31T23:59:60Z", "9999-12-31T23:59:60Z" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.read);
        auto time = parse_rfc3339(c.read);
        ASSERT_TRUE(time);
        EXPECT_EQ(format_utc_time(*time), c.written);
        EXPECT_EQ(parse_rfc3339(format_utc_time(*time)), time);
    }
}

}
