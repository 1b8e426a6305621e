/*
 * Checks the analytics text format from both directions: format_analytics_file writes the pretty
 * saved form, write_analytics_answer streams the compact form to a callback in pieces, and
 * parse_analytics_file decides which texts load and into what map. Table-driven cases pin down the
 * accepted and refused inputs. Two round-trip tests feed formatted output back into the parser,
 * one from seeded random maps and one from the AcceptedFile generator, to show that saved maps and
 * accepted texts load again unchanged. Every random source has a fixed seed, so a failure repeats
 * on each run.
 */
#include "usage/analytics_file.h"
#include "support/civil_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>

using namespace vantrel;

namespace {

// Builds a UtcTime as whole seconds from the day count of days_from_civil plus the time of day,
// with the nanoseconds kept apart. For 18:02:25 the time of day adds 18*3600 + 2*60 + 25 = 64945
// seconds to the start of the day. No field is range-checked, so callers pass valid values.
UtcTime at(int year, int month, int day, int hour, int minute, int second, std::uint32_t nanosecond = 0)
{
    return { days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second, nanosecond };
}

TEST(AnalyticsFile, WritesTheFileFormatToTheByte)
{
    // An empty map is written as a bare pair of braces with no newline inside.
    EXPECT_EQ(format_analytics_file({}), "{}");
    // A nonzero fraction is written with all nine nanosecond digits, trailing zeros kept, so
    // 123'456'700 gives .123456700. Members come in the order shown, indented by two spaces, and
    // the text ends with no newline.
    EXPECT_EQ(format_analytics_file({ { "Firefox", { 3, at(2026, 12, 14, 18, 2, 25, 123'456'700), 115 } } }),
        "{\n"
        "  \"Firefox\": {\n"
        "    \"launch_count\": 3,\n"
        "    \"last_launched\": \"2026-12-14T18:02:25.123456700Z\",\n"
        "    \"total_playtime_secs\": 115\n"
        "  }\n"
        "}");
    EXPECT_EQ(format_analytics_file({ { "q\"b\\\b\t\n\f\r\x01\x1f\x7f/é", { 4294967295u, std::nullopt, 18446744073709551615ull } } }),
        "{\n"
        "  \"q\\\"b\\\\\\b\\t\\n\\f\\r\\u0001\\u001f\x7f/é\": {\n"
        "    \"launch_count\": 4294967295,\n"
        "    \"last_launched\": null,\n"
        "    \"total_playtime_secs\": 18446744073709551615\n"
        "  }\n"
        "}");
}

TEST(AnalyticsFile, TwoApplicationsAreSeparatedByAComma)
{
    auto text = format_analytics_file({ { "A", { 1, std::nullopt, 5 } }, { "B", { 2, std::nullopt, 10 } } });
    auto a = "  \"A\": {\n    \"launch_count\": 1,\n    \"last_launched\": null,\n    \"total_playtime_secs\": 5\n  }";
    auto b = "  \"B\": {\n    \"launch_count\": 2,\n    \"last_launched\": null,\n    \"total_playtime_secs\": 10\n  }";
    // The two records may come out in either order, since the test does not rely on the map's
    // iteration order. Only the comma between records, and its absence after the last, is fixed.
    EXPECT_TRUE(text == "{\n" + std::string(a) + ",\n" + b + "\n}" || text == "{\n" + std::string(b) + ",\n" + a + "\n}") << text;
}

// Joins every piece that write_analytics_answer passes to its callback, so the compact answer can
// be compared as one string.
std::string format_analytics_answer(AnalyticsMap const& records)
{
    std::string text;
    write_analytics_answer(records, [&](std::string_view piece) { text += piece; });
    return text;
}

TEST(AnalyticsFile, CompactAnswers)
{
    // A default record has zero counters and a null time, and the compact form holds no spaces or
    // newlines at all.
    EXPECT_EQ(dump_compact(to_json(AppAnalytics {})), R"({"launch_count":0,"last_launched":null,"total_playtime_secs":0})");
    EXPECT_EQ(format_analytics_answer({}), "{}");
    // The answer gives the time to milliseconds, so 6'000'000 nanoseconds print as .006. The quote
    // in the key is escaped.
    EXPECT_EQ(format_analytics_answer({ { "k\"", { 1, at(2026, 1, 2, 3, 4, 5, 6'000'000), 0 } } }),
        R"({"k\"":{"launch_count":1,"last_launched":"2026-01-02T03:04:05.006Z","total_playtime_secs":0}})");
    auto two = format_analytics_answer({ { "A", { 1, std::nullopt, 5 } }, { "B\xff", { 2, std::nullopt, 10 } } });
    auto a = R"("A":{"launch_count":1,"last_launched":null,"total_playtime_secs":5})";
    // The loader refuses invalid UTF-8, but the answer writer instead replaces the stray 0xff byte
    // in the key with the UTF-8 replacement character EF BF BD.
    auto b = "\"B\xef\xbf\xbd\"" R"(:{"launch_count":2,"last_launched":null,"total_playtime_secs":10})";
    EXPECT_TRUE(two == "{" + std::string(a) + "," + b + "}" || two == "{" + std::string(b) + "," + a + "}") << two;

    // A long answer comes in several pieces that make one object.
    AnalyticsMap many;
    // Three thousand records make an answer long enough that the writer hands it over in more than
    // one piece. Each record gets its own key and nanosecond value, so a lost or misplaced record
    // shows up.
    for (std::uint32_t i = 0; i < 3000; ++i)
        many["App " + std::to_string(i)] = { i, at(2026, 1, 2, 3, 4, 5, i), i * 5ull };
    std::size_t pieces = 0;
    std::string joined;
    write_analytics_answer(many, [&](std::string_view piece) {
        ++pieces;
        joined += piece;
    });
    EXPECT_GT(pieces, 1u);
    // The pieces must join into exactly one JSON object that holds every key, each equal to what
    // to_json gives for that record alone.
    auto answer = Json::parse(joined);
    ASSERT_EQ(answer.size(), many.size());
    for (auto const& [key, record] : many)
        EXPECT_EQ(answer.at(key), to_json(record)) << key;
}

TEST(AnalyticsFile, LoadingRules)
{
    using Map = std::optional<AnalyticsMap>;
    struct Case {
        char const* what;
        std::string text;
        Map expected;
    };
    auto const rec = [](std::uint32_t count, std::optional<UtcTime> last, std::uint64_t seconds) { return AppAnalytics { count, last, seconds }; };
    // Each case pairs a file text with the map it must load into, or with nullopt where the whole
    // file is refused; one bad record refuses the file, even when a later key replaces it. At the
    // top level the later of two equal keys wins. A repeated member inside a record refuses the
    // file, but repeats nested inside an extra member's value do not. Offset times load as UTC, so
    // 20:02:25+02:00 becomes 18:02:25. Only space, tab, CR and LF count as blanks.
    Case const cases[] = {
        { "empty object", " \t\r\n{}\n ", AnalyticsMap {} },
        { "full record", R"({"a":{"launch_count":2,"last_launched":"2026-12-14T18:02:25Z","total_playtime_secs":10}})",
            AnalyticsMap { { "a", rec(2, at(2026, 12, 14, 18, 2, 25), 10) } } },
        { "members in any order", R"({"a":{"total_playtime_secs":10,"launch_count":2}})", AnalyticsMap { { "a", rec(2, std::nullopt, 10) } } },
        { "null time", R"({"a":{"launch_count":2,"last_launched":null,"total_playtime_secs":10}})", AnalyticsMap { { "a", rec(2, std::nullopt, 10) } } },
        { "offset time", R"({"a":{"launch_count":1,"last_launched":"2026-12-14T20:02:25+02:00","total_playtime_secs":0}})",
            AnalyticsMap { { "a", rec(1, at(2026, 12, 14, 18, 2, 25), 0) } } },
        { "array record", R"({"a":[5,null,100]})", AnalyticsMap { { "a", rec(5, std::nullopt, 100) } } },
        { "array record with time", R"({"a":[5,"2026-12-14T18:02:25.5Z",100]})", AnalyticsMap { { "a", rec(5, at(2026, 12, 14, 18, 2, 25, 500'000'000), 100) } } },
        { "extra members of any kind", R"({"a":{"launch_count":1,"x":{"y":[1,{"z":1,"z":2}]},"total_playtime_secs":5,"w":null}})",
            AnalyticsMap { { "a", rec(1, std::nullopt, 5) } } },
        { "later key wins", R"({"a":[1,null,5],"b":[2,null,0],"a":[3,null,15]})", AnalyticsMap { { "a", rec(3, std::nullopt, 15) }, { "b", rec(2, std::nullopt, 0) } } },
        { "largest numbers", R"({"a":[4294967295,null,18446744073709551615]})", AnalyticsMap { { "a", rec(4294967295u, std::nullopt, 18446744073709551615ull) } } },
        { "escaped key", R"({"q\"b\\\u00e9":[0,null,0]})", AnalyticsMap { { "q\"b\\é", rec(0, std::nullopt, 0) } } },

        { "top-level array", R"([{"launch_count":1,"total_playtime_secs":5}])", std::nullopt },
        { "top-level number", "5", std::nullopt },
        { "missing playtime", R"({"a":{"launch_count":1}})", std::nullopt },
        { "missing count", R"({"a":{"total_playtime_secs":1}})", std::nullopt },
        { "text after the object", R"({"a":[1,null,5]} x)", std::nullopt },
        { "second object", R"({} {})", std::nullopt },
        { "repeated member", R"({"a":{"launch_count":1,"launch_count":2,"total_playtime_secs":5}})", std::nullopt },
        { "repeated extra member", R"({"a":{"launch_count":1,"x":1,"x":2,"total_playtime_secs":5}})", std::nullopt },
        { "broken record replaced later", R"({"a":{"launch_count":-1,"total_playtime_secs":5},"a":[1,null,5]})", std::nullopt },
        { "count too large", R"({"a":[4294967296,null,5]})", std::nullopt },
        { "playtime too large", R"({"a":[1,null,18446744073709551616]})", std::nullopt },
        { "negative count", R"({"a":[-1,null,5]})", std::nullopt },
        { "fractional count", R"({"a":[1.0,null,5]})", std::nullopt },
        { "exponent count", R"({"a":[1e2,null,5]})", std::nullopt },
        { "count as text", R"({"a":["1",null,5]})", std::nullopt },
        { "time as number", R"({"a":[1,0,5]})", std::nullopt },
        { "time without offset", R"({"a":[1,"2026-12-14T18:02:25",5]})", std::nullopt },
        { "two-element array", R"({"a":[1,5]})", std::nullopt },
        { "four-element array", R"({"a":[1,null,5,0]})", std::nullopt },
        { "scalar record", R"({"a":5})", std::nullopt },
        { "null record", R"({"a":null})", std::nullopt },
        { "invalid utf-8", "{\"a\xff\":[1,null,5]}", std::nullopt },
        { "byte-order mark", "\xEF\xBB\xBF{}", std::nullopt },
        { "trailing comma", R"({"a":[1,null,5],})", std::nullopt },
        { "comment", "{} // x", std::nullopt },
        { "form feed blank", "\f{}", std::nullopt },
        { "empty text", "", std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = parse_analytics_file(c.text);
        // Asserting here stops a case before the comparison below could dereference an empty
        // expected value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
        }
    }
}

// The fixed seed 7 makes the 200 rounds repeat exactly. Keys of zero to five pieces mix quotes,
// backslashes, newlines, a control byte and the two-byte é, so the empty key and every escape get
// written and read back.
TEST(AnalyticsFile, WhatIsWrittenReadsBackTheSame)
{
    std::mt19937_64 random(7);
    for (int round = 0; round < 200; ++round) {
        AnalyticsMap records;
        auto count = random() % 5;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::string key;
            char const* pieces[] = { "a", "\"", "\\", "\n", "\x01", "\xc3\xa9" };
            for (auto length = random() % 6; length > 0; --length)
                key += pieces[random() % 6];
            AppAnalytics record { static_cast<std::uint32_t>(random()), std::nullopt, random() };
            if (random() % 2) {
                // The fractions run from zero through whole milliseconds, whole microseconds and a
                // few nanoseconds to an arbitrary value, covering fractions with many, few and no
                // trailing zeros.
                std::uint32_t fractions[] = { 0, 5'000'000, 5'000, 5, static_cast<std::uint32_t>(random() % 1'000'000'000) };
                // The seconds stay non-negative and below a fixed bound.
                record.last_launched = UtcTime { static_cast<std::int64_t>(random() % 253402300799ull), fractions[random() % 5] };
            }
            records[key] = record;
        }
        // The formatted text is printed with any failure, so the bad round can be read directly.
        SCOPED_TRACE(format_analytics_file(records));
        EXPECT_EQ(parse_analytics_file(format_analytics_file(records)), records);
    }
}

// Texts from the whole of what the loader accepts, edges weighted up: blanks, both record forms,
// members in any order, extra members, escapes, repeated App keys, and times at the ends of the
// four-digit years, with leap seconds, long fractions and any offset.
class AcceptedFile {
public:
    // Seeding the generator makes each seed produce the same text on every run.
    explicit AcceptedFile(std::uint64_t seed) : m_random(seed) { }

    // Writes an object of zero to four records, with optional blanks around each key and colon and
    // a comma only between records. The keys are short, so repeated App keys are likely, and the
    // loader keeps the later one.
    std::string text()
    {
        std::string out = blanks() + "{";
        for (auto count = pick(5); count > 0; --count)
            out += blanks() + key() + blanks() + ":" + blanks() + record() + blanks() + (count > 1 ? "," : "");
        return out + "}" + blanks();
    }

private:
    std::uint64_t pick(std::uint64_t below) { return m_random() % below; }
    // Returns true with odds of one in the given number, so chance(3) is true about a third of the
    // time.
    bool chance(int in) { return pick(static_cast<std::uint64_t>(in)) == 0; }

    std::string blanks()
    {
        // The two empty entries make "no blank" twice as likely as any other choice. Only space,
        // tab, CR and LF appear, the blanks the loader accepts.
        static char const* const all[] = { "", "", " ", "\t", "\r\n", "\n  " };
        return all[pick(6)];
    }

    std::string key()
    {
        static char const* const pieces[] = { "a", "Z", "\\\"", "\\\\", "\\n", "\\/", "\\u00e9", "\\ud83d\\ude00", "\xc3\xa9", "\\u0000" };
        std::string out = "\"";
        for (auto length = pick(4); length > 0; --length)
            out += pieces[pick(10)];
        return out + "\"";
    }

    // Returns zero (sometimes written -0, which the loader takes as zero), the largest allowed
    // value, one, or a random value from zero to max.
    std::string number(std::uint64_t max)
    {
        switch (pick(5)) {
        case 0:
            return chance(2) ? "0" : "-0";
        case 1:
            return std::to_string(max);
        case 2:
            return "1";
        default:
            // For UINT64_MAX, max + 1 wraps to zero and pick would take a remainder by zero. A raw
            // 64-bit draw is used instead, and it already spans the whole range.
            return std::to_string(max == UINT64_MAX ? m_random() : pick(max + 1));
        }
    }

    std::string two(int number)
    {
        char buffer[8];
        // Pads to two digits, so 7 becomes "07" as the time format needs.
        std::snprintf(buffer, sizeof buffer, "%02d", number);
        return buffer;
    }

    // One time in three this returns an end of the range, low or high with equal odds; otherwise
    // it returns any value from low to high inclusive. Edges such as year 0, second 60 or offset
    // hour 23 therefore come up often.
    int edge_or_any(int low, int high) { return chance(3) ? (chance(2) ? low : high) : low + static_cast<int>(pick(static_cast<std::uint64_t>(high - low + 1))); }

    std::string time()
    {
        // The first and the last day of the range, where an offset can take the UTC clock outside it.
        bool end_day = chance(6);
        // On an end day the date is 0000-01-01 or 9999-12-31, the first and last days of
        // four-digit years.
        int year = end_day ? (chance(2) ? 0 : 9999) : edge_or_any(0, 9999);
        int month = end_day ? (year ? 12 : 1) : edge_or_any(1, 12);
        // The day is kept within days_in_month for that year and month.
        int day = end_day ? (year ? 31 : 1) : edge_or_any(1, days_in_month(year, month));
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
        // Second 60 stands for a leap second, and the loader also accepts a lowercase t separator.
        std::string out = std::string(date) + (chance(4) ? "t" : "T") + two(edge_or_any(0, 23)) + ":" + two(edge_or_any(0, 59)) + ":" + two(edge_or_any(0, 60));
        if (chance(2)) {
            out += ".";
            // One to twelve fraction digits are drawn, more than nanoseconds hold, so the loader
            // must accept fractions longer than nanosecond precision.
            for (auto digits = 1 + pick(12); digits > 0; --digits)
                out += static_cast<char>('0' + pick(10));
        }
        if (chance(3))
            return out + (chance(2) ? "Z" : "z");
        // The offset runs up to ±23:59, which on an end day can move the UTC time before year 0 or
        // past year 9999.
        return out + (chance(2) ? "+" : "-") + two(edge_or_any(0, 23)) + ":" + two(edge_or_any(0, 59));
    }

    // About a third of the times are null.
    std::string last_launched() { return chance(3) ? "null" : "\"" + time() + "\""; }

    // Any JSON value; repeated names inside it are not the record's business.
    std::string any_value(int depth = 0)
    {
        // Below depth two every kind of value can come up; from depth two only scalars can, so
        // nesting stops after two levels.
        switch (pick(depth > 1 ? 4 : 6)) {
        case 0:
            return "true";
        case 1:
            return "-1.5e3";
        case 2:
            return "\"x\\\"\"";
        case 3:
            return "null";
        case 4:
            return "[" + any_value(depth + 1) + "," + any_value(depth + 1) + "]";
        default:
            // The repeated "z" name is allowed inside nested values, unlike a repeated member of
            // the record itself.
            return "{\"z\":" + any_value(depth + 1) + ",\"z\":" + any_value(depth + 1) + "}";
        }
    }

    std::string record()
    {
        // One record in three uses the three-element array form.
        if (chance(3))
            return "[" + blanks() + number(UINT32_MAX) + "," + blanks() + last_launched() + "," + number(UINT64_MAX) + blanks() + "]";
        std::vector<std::string> members { "\"launch_count\":" + number(UINT32_MAX), "\"total_playtime_secs\":" + blanks() + number(UINT64_MAX) };
        if (!chance(3))
            members.push_back("\"last_launched\"" + blanks() + ":" + last_launched());
        static char const* const extra_names[] = { "\"x\"", "\"Launch_count\"", "\"last_launched \"", "\"\"" };
        // The index (i + pick(2)*2) % 4 gives the first extra name 0 or 2 and the second 1 or 3.
        // Two extras therefore never share a name, which would make the loader refuse the record.
        // The names are near misses of the real member names and must still count as extras.
        for (std::size_t i = 0, extras = pick(3); i < extras; ++i)
            members.push_back(std::string(extra_names[(i + pick(2) * 2) % 4]) + ":" + any_value());
        // Shuffling with the same generator puts members in any order while keeping the text
        // reproducible per seed.
        std::shuffle(members.begin(), members.end(), m_random);
        std::string out = "{";
        for (std::size_t i = 0; i < members.size(); ++i)
            out += (i ? "," : "") + blanks() + members[i];
        return out + blanks() + "}";
    }

    std::mt19937_64 m_random;
};

// For each of 3000 seeds the generated text must load, and the pretty form written from the loaded
// map must load back to an equal map. The saved text is not compared with the generated one.
TEST(AnalyticsFile, EveryAcceptedFileIsSavedInAFormItAcceptsAgain)
{
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        auto text = AcceptedFile(seed).text();
        SCOPED_TRACE(text);
        auto loaded = parse_analytics_file(text);
        ASSERT_TRUE(loaded) << "the generator makes only files the loader takes";
        auto saved = format_analytics_file(*loaded);
        EXPECT_EQ(parse_analytics_file(saved), loaded) << saved;
    }
}

}
