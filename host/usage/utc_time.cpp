/*
 * Converts between UtcTime and RFC 3339 text. The parser walks the text with a Reader cursor that
 * either consumes a matching field and advances or returns nothing, and any failed check rejects
 * the whole string. The formatter renders the civil clock and appends the shortest exact fraction.
 * A leap second travels as the :59 second with a nanosecond of one billion or more. Moments beyond
 * the four-digit years are written with a shifted offset, so the parser reads them back.
 */
#include "usage/utc_time.h"

#include "support/civil_time.h"

#include <cstdio>

namespace vantrel {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) { }

    // Reads exactly `count` ASCII digits as a number and advances past them. On too few characters
    // or a non-digit it leaves the position unchanged, so a failed read consumes nothing.
    std::optional<int> digits(std::size_t count)
    {
        if (m_position + count > m_text.size())
            return std::nullopt;
        int number = 0;
        for (std::size_t i = 0; i < count; ++i) {
            char c = m_text[m_position + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        m_position += count;
        return number;
    }

    bool take(char c) { return take_any(std::string_view(&c, 1)); }

    // Takes one of these characters; false when the next is none of them.
    bool take_any(std::string_view choices)
    {
        if (m_position >= m_text.size() || choices.find(m_text[m_position]) == std::string_view::npos)
            return false;
        ++m_position;
        return true;
    }

    char last() const { return m_text[m_position - 1]; }
    bool at_end() const { return m_position == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

constexpr std::uint32_t nanoseconds_per_second = 1'000'000'000;
// Unix seconds of 0000-01-01T00:00:00 and 9999-12-31T23:59:59, the bounds of what a four-digit
// year can show.
constexpr std::int64_t first_second = days_from_civil(0, 1, 1) * 86400;
constexpr std::int64_t last_second = days_from_civil(9999, 12, 31) * 86400 + 86399;

// Minutes east of UTC that put the moment's clock inside the four-digit years; 0 when it is there.
std::int64_t offset_into_range(std::int64_t seconds)
{
    if (seconds < first_second)
        return (first_second - seconds + 59) / 60;
    if (seconds > last_second)
        return -((seconds - last_second + 59) / 60);
    return 0;
}

}

UtcTime UtcTime::from(std::chrono::system_clock::time_point moment)
{
    auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch());
    auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    // Uses floor, not truncation, so a moment before the epoch keeps a nanosecond in 0 to
    // 999,999,999: 0.5 s before it becomes seconds -1, nanosecond 500,000,000.
    return UtcTime { seconds.count(), static_cast<std::uint32_t>((since_epoch - seconds).count()) };
}

std::string format_utc_time(UtcTime time)
{
    auto offset_minutes = offset_into_range(time.seconds);
    bool leap = time.nanosecond >= nanoseconds_per_second;
    auto ns = leap ? time.nanosecond - nanoseconds_per_second : time.nanosecond;
    // Adding the offset's seconds turns UTC into the clock shown beside that offset.
    auto civil = civil_from_unix(time.seconds + offset_minutes * 60, 0);
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", civil.year, civil.month, civil.day, civil.hour,
        civil.minute, leap ? 60 : civil.second);
    std::string text(buffer, static_cast<std::size_t>(length));
    // Picks the fewest digits that keep the fraction exact: 250,000,000 ns prints .250, 250,000
    // prints .000250, and 7 prints .000000007.
    if (ns == 0)
        buffer[0] = '\0';
    else if (ns % 1'000'000u == 0)
        std::snprintf(buffer, sizeof buffer, ".%03u", ns / 1'000'000u);
    else if (ns % 1'000u == 0)
        std::snprintf(buffer, sizeof buffer, ".%06u", ns / 1'000u);
    else
        std::snprintf(buffer, sizeof buffer, ".%09u", ns);
    text += buffer;
    if (offset_minutes == 0)
        return text + "Z";
    auto magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
    std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", offset_minutes < 0 ? '-' : '+', static_cast<long long>(magnitude / 60),
        static_cast<long long>(magnitude % 60));
    return text + buffer;
}

std::optional<UtcTime> parse_rfc3339(std::string_view text)
{
    Reader reader(text);
    auto year = reader.digits(4);
    if (!year || !reader.take('-'))
        return std::nullopt;
    auto month = reader.digits(2);
    if (!month || *month < 1 || *month > 12 || !reader.take('-'))
        return std::nullopt;
    auto day = reader.digits(2);
    if (!day || *day < 1 || *day > days_in_month(*year, *month) || !reader.take_any("Tt"))
        return std::nullopt;
    auto hour = reader.digits(2);
    if (!hour || *hour > 23 || !reader.take(':'))
        return std::nullopt;
    auto minute = reader.digits(2);
    if (!minute || *minute > 59 || !reader.take(':'))
        return std::nullopt;
    auto second = reader.digits(2);
    if (!second || *second > 60)
        return std::nullopt;
    // RFC 3339 allows a leap second in any minute, since which minutes get one is only known later.
    bool leap = *second == 60;

    std::uint32_t nanosecond = 0;
    // Digits past the ninth are read but dropped, then the fraction is padded to nanoseconds, so
    // ".5" becomes 500,000,000.
    if (reader.take('.')) {
        int count = 0;
        while (auto digit = reader.digits(1)) {
            if (count < 9)
                nanosecond = nanosecond * 10 + static_cast<std::uint32_t>(*digit);
            ++count;
        }
        if (count == 0)
            return std::nullopt;
        for (; count < 9; ++count)
            nanosecond *= 10;
    }

    std::int64_t offset_seconds = 0;
    // Z ends the time at UTC; otherwise a sign and HH:MM must follow, and no other form is
    // accepted.
    if (!reader.take_any("Zz")) {
        if (!reader.take_any("+-"))
            return std::nullopt;
        int sign = reader.last() == '-' ? -1 : 1;
        auto offset_hours = reader.digits(2);
        if (!offset_hours || *offset_hours > 23 || !reader.take(':'))
            return std::nullopt;
        auto offset_minutes = reader.digits(2);
        if (!offset_minutes || *offset_minutes > 59)
            return std::nullopt;
        offset_seconds = sign * (*offset_hours * 3600 + *offset_minutes * 60);
    }
    if (!reader.at_end())
        return std::nullopt;

    // A leap second is stored as the :59 second plus one extra second in the nanosecond field,
    // matching the header's rule.
    auto local_seconds = days_from_civil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + (leap ? 59 : *second);
    return UtcTime { local_seconds - offset_seconds, leap ? nanosecond + nanoseconds_per_second : nanosecond };
}

}
