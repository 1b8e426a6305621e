/*
 * Parses a "+"-separated shortcut into modifier flags and one key, taking one piece per pass of
 * the loop. Each piece has its spaces trimmed and is matched against the modifier names without
 * regard to case; any other piece becomes the key, kept as written. Every error carries code 0.
 */
#include "platform/shortcut.h"

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char keeps a byte at or above 0x80 valid for std::tolower.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}

Result<Shortcut> parse_shortcut(std::string_view text)
{
    std::string const original(text);
    Shortcut shortcut;
    bool have_key = false;
    while (true) {
        auto plus = text.find('+');
        auto piece = text.substr(0, plus);
        // Only spaces are trimmed, not tabs, so " Alt + K " parses.
        while (!piece.empty() && piece.front() == ' ')
            piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ')
            piece.remove_suffix(1);
        // A doubled or trailing "+" yields an empty piece, so "Alt++K" fails, and "+" itself
        // cannot be the key.
        if (piece.empty())
            return Error { 0, "empty part in shortcut \"" + original + "\"" };
        // The key must come last: in "K+Alt" the piece after K is refused even though it names a
        // modifier.
        if (have_key)
            return Error { 0, "more than one key in shortcut: \"" + shortcut.key + "\" and \"" + std::string(piece) + "\"" };
        auto name = lowered(piece);
        // A repeated modifier such as "Alt+Alt" only sets its flag again and is not an error.
        if (name == "alt" || name == "option")
            shortcut.alt = true;
        else if (name == "ctrl" || name == "control")
            shortcut.control = true;
        else if (name == "shift")
            shortcut.shift = true;
        else if (name == "super" || name == "meta" || name == "cmd" || name == "command")
            shortcut.super = true;
        else {
            shortcut.key = std::string(piece);
            have_key = true;
        }
        if (plus == std::string_view::npos)
            break;
        text.remove_prefix(plus + 1);
    }
    if (!have_key)
        return Error { 0, "shortcut has no key" };
    return shortcut;
}

}
