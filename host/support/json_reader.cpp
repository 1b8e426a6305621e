#include "support/json_reader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace vantrel {

namespace {

// Builds the value from the parser's events, refusing to open a level beyond the limit.
class BoundedBuilder {
public:
    explicit BoundedBuilder(std::size_t max_depth)
        : m_max_depth(max_depth)
    {
    }

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, std::string const&) { return put(value); }
    bool string(std::string& value) { return put(std::move(value)); }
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
        auto name = std::move(text);
        auto [at, added] = level.keys.try_emplace(name, members.size());
        if (added)
            members.emplace_back(std::move(name), nullptr);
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

    std::size_t m_max_depth;
    Json m_root;
    std::vector<Level> m_open;
    Json* m_slot = nullptr;
    std::optional<JsonFault> m_fault;
};

}

JsonReading read_json(std::string_view text, std::size_t max_depth)
{
    BoundedBuilder builder(max_depth);
    bool complete = Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.finish(complete);
}

}
