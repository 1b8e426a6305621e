/*
 * Reads JSON through the library's SAX interface in two passes. First a lexical scan finds each
 * quoted string. Any string whose escapes include an unpaired surrogate is decoded by hand into
 * WTF-8, stored by its ordinal among all strings, and replaced in the text by "". Then
 * BoundedBuilder assembles the value from parser events on an explicit stack of open containers.
 * It counts strings as they arrive, so each set-aside string is swapped back in at the same
 * ordinal. The depth limit is checked when a container opens, and a repeated key reuses its
 * earlier slot through a per-object index.
 */
#include "support/json_reader.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantrel {

namespace {

// Strings that hold a lone surrogate, by their place among all strings (keys and values) of the text.
using LoneSurrogateStrings = std::unordered_map<std::size_t, std::string>;

std::optional<char16_t> escaped_unit(std::string_view body, std::size_t at)
{
    if (at + 6 > body.size() || body[at] != '\\' || body[at + 1] != 'u')
        return std::nullopt;
    char16_t unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        char c = body[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        unit = static_cast<char16_t>(unit * 16 + digit);
    }
    return unit;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The body of one string (between its quotes) in WTF-8, when it holds a lone surrogate and is
// otherwise well-formed; the pieces between the surrogates are decoded by the JSON library itself.
std::optional<std::string> decode_with_lone_surrogates(std::string_view body)
{
    std::string decoded;
    std::size_t piece = 0;
    bool lone = false;
    auto add_piece = [&](std::size_t end) {
        if (end == piece)
            return true;
        auto text = Json::parse("\"" + std::string(body.substr(piece, end - piece)) + "\"", nullptr, false);
        if (!text.is_string())
            return false;
        decoded += text.get_ref<std::string const&>();
        return true;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\')
            continue;
        auto unit = escaped_unit(body, i);
        if (!unit || (!is_high_surrogate(*unit) && !is_low_surrogate(*unit))) {
            ++i;
            continue;
        }
        if (is_high_surrogate(*unit)) {
            auto next = escaped_unit(body, i + 6);
            // A well-formed pair is valid UTF-16 and is also left to the library; jumping 11 ahead
            // plus the loop's increment moves past both six-character escapes.
            if (next && is_low_surrogate(*next)) {
                i += 11;
                continue;
            }
        }
        if (!add_piece(i))
            return std::nullopt;
        decoded += static_cast<char>(0xE0 | (*unit >> 12));
        decoded += static_cast<char>(0x80 | ((*unit >> 6) & 0x3F));
        decoded += static_cast<char>(0x80 | (*unit & 0x3F));
        lone = true;
        piece = i + 6;
        i += 5;
    }
    // Nothing is returned for a string without a lone surrogate, so the caller leaves that string
    // in the text. A piece the library rejects also gives nothing.
    if (!lone || !add_piece(body.size()))
        return std::nullopt;
    return decoded;
}

// The text with every string that holds a lone surrogate written as "", which the JSON library
// accepts; the strings themselves go aside. Nothing when there is none.
std::optional<std::string> set_aside_lone_surrogates(std::string_view text, LoneSurrogateStrings& aside)
{
    std::string rewritten;
    std::size_t copied = 0;
    std::size_t place = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        std::size_t end = i + 1;
        // Skipping two characters after a backslash steps over \" so that an escaped quote does
        // not end the string.
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        // An unterminated string ends the scan, and the rest of the text is copied unchanged.
        if (end >= text.size())
            break;
        if (auto decoded = decode_with_lone_surrogates(text.substr(i + 1, end - i - 1))) {
            rewritten.append(text.substr(copied, i - copied)).append("\"\"");
            copied = end + 1;
            aside.emplace(place, std::move(*decoded));
        }
        // Every string counts toward the ordinal, replaced or not, matching the order in which the
        // parser reports keys and string values.
        ++place;
        i = end;
    }
    if (aside.empty())
        return std::nullopt;
    rewritten.append(text.substr(copied));
    return rewritten;
}

// Builds the value from the parser's events, refusing to open a level beyond the limit.
class BoundedBuilder {
public:
    BoundedBuilder(std::size_t max_depth, LoneSurrogateStrings aside)
        : m_max_depth(max_depth)
        , m_aside(std::move(aside))
    {
    }

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, std::string const&) { return put(value); }
    bool string(std::string& value) { return put(next_string(value)); }
    // JSON text has no binary values; the parser's interface asks for the event all the same.
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& text)
    {
        auto& level = m_open.back();
        auto& members = static_cast<Json::object_t::Container&>(level.container->get_ref<Json::object_t&>());
        auto name = next_string(text);
        // The first occurrence fixes the member's position, and a repeat only redirects m_slot to
        // it, so {"a":1,"a":2} yields a = 2 in first place.
        auto [at, added] = level.keys.try_emplace(name, members.size());
        if (added)
            members.emplace_back(std::move(name), nullptr);
        // m_slot is read by the next value event. The outer members vector does not grow while
        // that value, or anything nested in it, is open, so the pointer stays valid.
        m_slot = &members[at->second].second;
        return true;
    }

    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const&)
    {
        m_fault = JsonFault::NotJson;
        return false;
    }

    JsonReading finish(bool complete)
    {
        // A stop already explained by TooDeep or a parse error keeps that fault; any other
        // incomplete parse is called NotJson.
        if (!complete && !m_fault)
            m_fault = JsonFault::NotJson;
        return { std::move(m_root), m_fault };
    }

private:
    struct Level {
        Json* container;
        // An object's keys and their places, so that a member goes in without a search.
        std::unordered_map<std::string, std::size_t> keys;
    };

    Json* place(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        auto& top = *m_open.back().container;
        if (top.is_array()) {
            auto& items = top.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *m_slot = std::move(value);
        return m_slot;
    }

    bool put(Json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        // Opening is refused once max_depth levels are open: with max_depth 2, [[1]] passes and
        // [[[1]]] stops at the third '['.
        if (m_open.size() == m_max_depth) {
            m_fault = JsonFault::TooDeep;
            return false;
        }
        m_open.push_back({ place(std::move(container)), {} });
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }

    std::string next_string(std::string& parsed)
    {
        // Every string event advances the counter, so the ordinal matches the one assigned during
        // the scan.
        auto set_aside = m_aside.find(m_strings++);
        return set_aside == m_aside.end() ? std::move(parsed) : std::move(set_aside->second);
    }

    std::size_t m_max_depth;
    LoneSurrogateStrings m_aside;
    std::size_t m_strings = 0;
    Json m_root;
    std::vector<Level> m_open;
    Json* m_slot = nullptr;
    std::optional<JsonFault> m_fault;
};

}

JsonReading read_json(std::string_view text, std::size_t max_depth)
{
    LoneSurrogateStrings aside;
    auto rewritten = set_aside_lone_surrogates(text, aside);
    std::string_view input = rewritten ? std::string_view(*rewritten) : text;
    BoundedBuilder builder(max_depth, std::move(aside));
    bool complete = Json::sax_parse(input.begin(), input.end(), &builder);
    return builder.finish(complete);
}

}
