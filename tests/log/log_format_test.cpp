/*
 * Checks the pure formatting helpers format_timestamp, format_log_line and format_session_banner
 * against exact expected text, with fixed inputs and no files or clock involved.
 */
#include "log/log_format.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

TEST(LogFormat, TimestampTruncatesToMilliseconds)
{
    struct Case {
        CivilTime time;
        char const* text;
    };
    Case const cases[] = {
        { { 2026, 12, 14, 9, 5, 3, 47'900'000 }, "2026-12-14 09:05:03.047" },
        { { 2026, 12, 14, 18, 2, 25, 123'999'999 }, "2026-12-14 18:02:25.123" },
        { { 2026, 1, 2, 0, 0, 0, 0 }, "2026-01-02 00:00:00.000" },
        { { 999, 9, 30, 23, 59, 59, 999'000'000 }, "0999-09-30 23:59:59.999" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_timestamp(c.time), c.text);
    }
}

TEST(LogFormat, LineKeepsEveryPartAsGiven)
{
    struct Case {
        char const* level;
        char const* location;
        char const* message;
        char const* line;
    };
    // Each part is copied between its brackets unchanged: no trimming, no escaping of brackets or
    // braces, and an embedded newline stays inside the one entry.
    Case const cases[] = {
        { "ERROR", "launch_app", "Failed", "[T] [ERROR] [launch_app]: Failed\n" },
        { "", "", "", "[T] [] []: \n" },
        { "WARNING", "x", "two\nlines", "[T] [WARNING] [x]: two\nlines\n" },
        { "[a]", " b ", "{}", "[T] [[a]] [ b ]: {}\n" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(format_log_line("T", c.level, c.location, c.message), c.line);
    }
}

TEST(LogFormat, SessionBanner)
{
    SystemDiagnostics texts { "Debian (Build 6.1, Version 12)", "x86_64 Architecture, 8 Cores, Desc: cpu", "Total: 1.00 GB, Available: 0.50 GB",
        "User: u, Computer: c" };
    // The banner opens and closes with an empty line, and the labels are padded so that their
    // values start in one column.
    EXPECT_EQ(format_session_banner("2026-12-14 18:02:25.123", texts),
        "\n"
        "==================================================\n"
        "=== APPLICATION DIAGNOSTIC SESSION STARTED ===\n"
        "Timestamp: 2026-12-14 18:02:25.123\n"
        "OS Info:   Debian (Build 6.1, Version 12)\n"
        "CPU Info:  x86_64 Architecture, 8 Cores, Desc: cpu\n"
        "RAM Info:  Total: 1.00 GB, Available: 0.50 GB\n"
        "Identity:  User: u, Computer: c\n"
        "==================================================\n"
        "\n");
}

}
