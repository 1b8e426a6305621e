#include "usage/analytics_file.h"

#include <limits>
#include <unordered_set>
#include <utility>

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

namespace {

// Where the file's blanks and line breaks go; the answers have none.
struct Layout {
    std::string_view before_key;
    std::string_view after_name;
    std::string_view before_member;
    std::string_view record_end;
    std::string_view map_end;
};

constexpr Layout file_layout { "\n  ", ": ", "\n    ", "\n  }", "\n}" };
constexpr Layout answer_layout { "", ":", "", "}", "}" };

void append_member(std::string& out, Layout const& layout, std::string_view name, std::string_view value)
{
    out += layout.before_member;
    out += '"';
    out += name;
    out += '"';
    out += layout.after_name;
    out += value;
}

// The records written straight as text, handed on in pieces of about 64 KiB: a JSON object built
// first costs a search through its members for every name put in, and its many small parts cost
// more than the text itself.
void write_records(AnalyticsMap const& records, Layout const& layout, JsonPieces const& put)
{
    if (records.empty()) {
        put("{}");
        return;
    }
    constexpr std::size_t piece_size = 64 * 1024;
    std::string out;
    out.reserve(piece_size + 1024);
    out += '{';
    bool first = true;
    for (auto const& [key, record] : records) {
        if (!first)
            out += ',';
        first = false;
        out += layout.before_key;
        // The App key escaped as JSON escapes it, U+FFFD where it is not UTF-8.
        out += dump_compact(Json(key));
        out += layout.after_name;
        out += '{';
        append_member(out, layout, "launch_count", std::to_string(record.launch_count));
        out += ',';
        append_member(out, layout, "last_launched", record.last_launched ? '"' + format_utc_time(*record.last_launched) + '"' : "null");
        out += ',';
        append_member(out, layout, "total_playtime_secs", std::to_string(record.total_playtime_secs));
        out += layout.record_end;
        if (out.size() >= piece_size) {
            put(out);
            out.clear();
        }
    }
    out += layout.map_end;
    put(out);
}

}

void write_analytics_answer(AnalyticsMap const& records, JsonPieces const& put)
{
    write_records(records, answer_layout, put);
}

std::string format_analytics_file(AnalyticsMap const& records)
{
    std::string text;
    write_records(records, file_layout, [&](std::string_view piece) { text += piece; });
    return text;
}

namespace {

// Reads the file's events into records as they come: each record is checked as soon as it is
// complete, so a broken record fails the file even when a later one under the same key would
// replace it, and nothing but the record being read is kept as a document (building the whole
// document with per-record checks cost a pass over the records read so far at each record).
class AnalyticsReader final : public nlohmann::json_sax<Json> {
public:
    AnalyticsMap records;
    bool broken = false;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
    bool number_float(number_float_t value, string_t const&) override { return put(Json(value)); }
    bool string(string_t& value) override { return put(Json(std::move(value))); }
    bool binary(binary_t&) override { return put(Json(nullptr)); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        if (m_depth == 1) {
            m_app_key = std::move(name);
        } else if (m_depth == 2) {
            // Any name twice in one record breaks it, whether the record reads that member or not.
            broken = broken || !m_member_names.insert(name).second;
            m_member = std::move(name);
        }
        return true;
    }

    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const&) override { return false; }

    bool is_object_document() const { return m_top_is_object; }

private:
    // A value at the record level: the record, or one of its members.
    bool put(Json value)
    {
        if (m_depth == 1)
            broken = true;
        else if (m_depth == 2)
            add_member(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        if (m_depth == 0) {
            m_top_is_object = container.is_object();
        } else if (m_depth == 1) {
            m_record = std::move(container);
            m_member_names.clear();
        } else if (m_depth == 2) {
            // Deeper content only matters as "not a number or a text" to the member it belongs to.
            add_member(std::move(container));
        }
        ++m_depth;
        return true;
    }

    bool close()
    {
        --m_depth;
        if (m_depth == 1 && m_top_is_object) {
            auto record = read_record(m_record);
            if (record)
                records[m_app_key] = *record;
            else
                broken = true;
        }
        return true;
    }

    // Of an object only the members a record reads are kept, so that a record of many other members
    // costs no search among them.
    void add_member(Json value)
    {
        if (!m_record.is_object())
            m_record.push_back(std::move(value));
        else if (m_member == "launch_count" || m_member == "last_launched" || m_member == "total_playtime_secs")
            m_record[m_member] = std::move(value);
    }

    int m_depth = 0;
    bool m_top_is_object = false;
    std::string m_app_key;
    std::string m_member;
    std::unordered_set<std::string> m_member_names;
    Json m_record;
};

}

std::optional<AnalyticsMap> parse_analytics_file(std::string_view text)
{
    // A byte-order mark is not JSON; the parser would skip it.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    AnalyticsReader reader;
    if (!Json::sax_parse(text.begin(), text.end(), &reader) || reader.broken || !reader.is_object_document())
        return std::nullopt;
    return std::move(reader.records);
}

}
