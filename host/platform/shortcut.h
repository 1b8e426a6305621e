#pragma once

#include "support/result.h"

#include <string>
#include <string_view>

namespace vantrel {

// A desktop-wide shortcut such as "Alt+Space": modifiers, then exactly one key.
struct Shortcut {
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool super = false;
    // The key's name as written, e.g. "Space" or "K".
    std::string key;

    bool operator==(Shortcut const&) const = default;
};

Result<Shortcut> parse_shortcut(std::string_view text);

}
