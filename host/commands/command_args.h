#pragma once

#include "commands/command_table.h"
#include "support/json.h"
#include "support/result.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantrel {

// A command's arguments, decoded by the table's rules before the body runs.
class CommandArgs {
public:
    using Value = std::variant<std::string, std::optional<std::string>, std::vector<std::string>>;

    // Decodes the keys in table order; the first bad key gives the argument error, naming command and key.
    static Result<CommandArgs> decode(CommandSpec const& spec, Json const& args);

    std::string const& text(std::string_view key) const;
    std::optional<std::string> const& optional_text(std::string_view key) const;
    std::vector<std::string> const& texts(std::string_view key) const;

private:
    std::map<std::string, Value, std::less<>> m_values;
};

}
