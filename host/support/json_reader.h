#pragma once

#include "support/json.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantrel {

enum class JsonFault {
    TooDeep,
    NotJson,
};

struct JsonReading {
    // The whole value; after a fault, what had been read before it.
    Json value;
    std::optional<JsonFault> fault;
};

// Reads JSON text without recursion and stops at the first array or object nested deeper than
// `max_depth` (the outermost is level 1), so that no later step recurses into a deep value. Members of
// an object go in at constant cost; a repeated key keeps its first place and takes the last value.
// A string holding a lone UTF-16 surrogate ("\ud800") is kept with that surrogate in WTF-8 form,
// which no valid UTF-8 contains: its reader can tell that it is not Unicode text and say so.
JsonReading read_json(std::string_view text, std::size_t max_depth);

}
