/*
 * Checks a command's JSON arguments against its spec and stores them by key as a string, an
 * optional string or a list of strings, so the body's accessors can read each one by the kind the
 * spec declared. Errors are built only here, with the command and the key named and code 0.
 */
#include "commands/command_args.h"

#include "support/utf8.h"

#include <stdexcept>

namespace vantrel {

namespace {

std::string json_type_text(Json const& value)
{
    // Gives the kind and, for scalars, the value in the error text: 5 gives integer `5`, true
    // gives boolean `true`.
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "boolean `" + value.dump() + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
        return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
        return "string " + dump_compact(value);
    case Json::value_t::array:
        return "array";
    case Json::value_t::object:
        return "object";
    default:
        return "value";
    }
}

Error argument_error(CommandSpec const& spec, std::string_view key, std::string const& reason)
{
    return Error { 0, "invalid args `" + std::string(key) + "` for command `" + std::string(spec.name) + "`: " + reason };
}

// A JSON string read with a lone surrogate holds it in WTF-8, which is no valid UTF-8.
std::optional<Error> text_error(CommandSpec const& spec, std::string_view key, Json const& value)
{
    if (!value.is_string())
        return argument_error(spec, key, "invalid type: " + json_type_text(value) + ", expected a string");
    // Type is checked first, so a number reports its type, never an encoding fault.
    if (!is_valid_utf8(value.get_ref<std::string const&>()))
        return argument_error(spec, key, "lone UTF-16 surrogate in the string, expected Unicode text");
    return std::nullopt;
}

}

Result<CommandArgs> CommandArgs::decode(CommandSpec const& spec, Json const& args)
{
    CommandArgs decoded;
    for (auto const& arg : spec.args) {
        Json const* value = nullptr;
        // Arguments that are not an object leave every key without a value; keys the spec does not
        // name are ignored.
        if (args.is_object()) {
            auto it = args.find(arg.key);
            if (it != args.end())
                value = &*it;
        }
        auto missing = [&] {
            // For key path of command open: invalid args `path` for command `open`: command open
            // missing required key path.
            return argument_error(spec, arg.key, "command " + std::string(spec.name) + " missing required key " + std::string(arg.key));
        };
        switch (arg.kind) {
        case ArgKind::Text:
            if (!value || value->is_null())
                return missing();
            if (auto error = text_error(spec, arg.key, *value))
                return *error;
            decoded.m_values.emplace(arg.key, value->get<std::string>());
            break;
        case ArgKind::OptionalText:
            // A null or absent optional key is stored as an empty optional, so optional_text still
            // finds an entry for it.
            if (!value || value->is_null()) {
                decoded.m_values.emplace(arg.key, std::optional<std::string> {});
                break;
            }
            if (auto error = text_error(spec, arg.key, *value))
                return *error;
            decoded.m_values.emplace(arg.key, std::optional<std::string> { value->get<std::string>() });
            break;
        case ArgKind::TextList: {
            if (!value || value->is_null())
                return missing();
            if (!value->is_array())
                return argument_error(spec, arg.key, "invalid type: " + json_type_text(*value) + ", expected a sequence");
            std::vector<std::string> texts;
            texts.reserve(value->size());
            for (auto const& item : *value) {
                // Each item is checked in order; the first bad one fails the whole list under the
                // list's own key.
                if (auto error = text_error(spec, arg.key, item))
                    return *error;
                texts.push_back(item.get<std::string>());
            }
            decoded.m_values.emplace(arg.key, std::move(texts));
            break;
        }
        }
    }
    return decoded;
}

std::string const& CommandArgs::text(std::string_view key) const
{
    // The key must be one the spec declared as Text; a key of another kind makes std::get throw
    // std::bad_variant_access.
    return std::get<std::string>(m_values.find(key)->second);
}

std::optional<std::string> const& CommandArgs::optional_text(std::string_view key) const
{
    return std::get<std::optional<std::string>>(m_values.find(key)->second);
}

std::vector<std::string> const& CommandArgs::texts(std::string_view key) const
{
    return std::get<std::vector<std::string>>(m_values.find(key)->second);
}

}
