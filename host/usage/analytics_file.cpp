#include "usage/analytics_file.h"

#include <limits>
#include <vector>

namespace vantrel {

namespace {

std::optional<std::uint64_t> whole_number(Json const& value, std::uint64_t max)
{
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        return number <= max ? std::optional(number) : std::nullopt;
    }
    // "-0" is read as a signed zero.
    if (value.is_number_integer() && value.get<std::int64_t>() == 0)
        return 0;
    return std::nullopt;
}

// Absent or null: none. A text: an RFC 3339 date-time. Anything else fails the record.
bool read_last_launched(Json const* value, std::optional<UtcTime>& out)
{
    if (!value || value->is_null()) {
        out.reset();
        return true;
    }
    if (!value->is_string())
        return false;
    out = parse_rfc3339(value->get_ref<std::string const&>());
    return out.has_value();
}

std::optional<AppAnalytics> read_record(Json const& value)
{
    Json const* count = nullptr;
    Json const* last = nullptr;
    Json const* playtime = nullptr;
    if (value.is_object()) {
        for (auto const& [name, member] : value.items()) {
            if (name == "launch_count")
                count = &member;
            else if (name == "last_launched")
                last = &member;
            else if (name == "total_playtime_secs")
                playtime = &member;
        }
    } else if (value.is_array() && value.size() == 3) {
        count = &value[0];
        last = &value[1];
        playtime = &value[2];
    } else {
        return std::nullopt;
    }
    if (!count || !playtime)
        return std::nullopt;
    AppAnalytics record;
    auto launches = whole_number(*count, std::numeric_limits<std::uint32_t>::max());
    auto seconds = whole_number(*playtime, std::numeric_limits<std::uint64_t>::max());
    if (!launches || !seconds || !read_last_launched(last, record.last_launched))
        return std::nullopt;
    record.launch_count = static_cast<std::uint32_t>(*launches);
    record.total_playtime_secs = *seconds;
    return record;
}

}

Json to_json(AppAnalytics const& record)
{
    Json object = Json::object();
    object["launch_count"] = record.launch_count;
    object["last_launched"] = record.last_launched ? Json(format_utc_time(*record.last_launched)) : Json(nullptr);
    object["total_playtime_secs"] = record.total_playtime_secs;
    return object;
}

Json to_json(AnalyticsMap const& records)
{
    Json object = Json::object();
    for (auto const& [key, record] : records)
        object[key] = to_json(record);
    return object;
}

std::string format_analytics_file(AnalyticsMap const& records)
{
    return to_json(records).dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<AnalyticsMap> parse_analytics_file(std::string_view text)
{
    // A byte-order mark is not JSON; the parser would skip it.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;

    // The containers open while parsing. Each record is checked as soon as it is complete, so a
    // broken record fails the file even when a later one under the same key would replace it.
    struct Open {
        bool object;
        std::vector<std::string> names;
    };
    std::vector<Open> open;
    bool broken = false;
    auto at_record_level = [&] { return open.size() == 1 && open[0].object; };
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            open.push_back({ event == Event::object_start, {} });
            break;
        case Event::object_end:
        case Event::array_end:
            open.pop_back();
            if (at_record_level() && !read_record(parsed))
                broken = true;
            break;
        case Event::key:
            if (open.size() == 2 && open[0].object) {
                auto const& name = parsed.get_ref<std::string const&>();
                for (auto const& earlier : open.back().names)
                    broken = broken || earlier == name;
                open.back().names.push_back(name);
            }
            break;
        case Event::value:
            if (at_record_level())
                broken = true;
            break;
        }
        return true;
    };
    auto document = Json::parse(text.begin(), text.end(), watch, false);
    if (document.is_discarded() || broken || !document.is_object())
        return std::nullopt;

    AnalyticsMap records;
    for (auto const& [key, value] : document.items()) {
        auto record = read_record(value);
        if (!record)
            return std::nullopt;
        records[key] = *record;
    }
    return records;
}

}
