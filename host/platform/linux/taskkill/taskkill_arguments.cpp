/*
 * Turns taskkill's command line into a Request. It matches option names after their leading '/' or
 * '-' in upper case, so "-pid" and "/PID" are the same option. Every error carries exit code 1 and
 * is worded as taskkill's own, ending with the usage hint.
 */
#include "platform/linux/taskkill/taskkill_arguments.h"

#include <algorithm>
#include <cctype>

namespace vantrel::taskkill {

namespace {

constexpr char const* usage_hint = "Type \"TASKKILL /?\" for usage.";

std::string option_name(std::string const& argument)
{
    // A lone "/" or an argument that starts with neither '/' nor '-' gives an empty name, which no
    // option matches, so it is reported as an invalid argument.
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-'))
        return {};
    std::string name = argument.substr(1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

Error syntax_error(std::string const& text)
{
    return Error { 1, "ERROR: " + text + "\n" + usage_hint };
}

}

Result<Request> parse_arguments(std::vector<std::string> const& arguments)
{
    Request request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        auto name = option_name(arguments[i]);
        if (name == "T") {
            request.tree = true;
        } else if (name == "F") {
            request.force = true;
        } else if (name == "PID" || name == "IM") {
            // /PID and /IM take the next argument as their value, whatever it looks like; each may
            // be repeated and adds one more value.
            if (i + 1 == arguments.size())
                return syntax_error("Invalid syntax. Value expected for '" + arguments[i] + "'.");
            auto& values = name == "PID" ? request.process_ids : request.image_names;
            values.push_back(arguments[++i]);
        } else {
            return syntax_error("Invalid argument/option - '" + arguments[i] + "'.");
        }
    }
    if (request.process_ids.empty() && request.image_names.empty())
        return syntax_error("Invalid syntax. Neither /PID nor /IM were specified.");
    return request;
}

}
