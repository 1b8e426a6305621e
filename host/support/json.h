#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vantrel {

// Ordered, so records keep their declared key order on the wire.
using Json = nlohmann::ordered_json;

// Compact JSON as the bridge sends it; a text that is not valid UTF-8 is written with U+FFFD.
inline std::string dump_compact(Json const& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}
