/*
 * Matches folder names against an application or publisher name. cleaned_leftover_target
 * lowercases the target, removes noise words that stand as whole words, and collapses white space.
 * matches_leftover_name then accepts a folder whose name is exactly that text or holds it as a
 * word.
 */
#include "uninstall/leftover_name.h"

#include "support/utf8.h"
#include "text/unicode.h"

#include <array>

namespace vantrel {

namespace {

// Removed in this order; "inc." before "inc" so that the point goes with it.
constexpr std::array<std::string_view, 12> noise_words { "desktop", "software", "launcher", "client", "installer",
    "uninstaller", "edition", "setup", "corporation", "inc.", "inc", "ltd" };

bool is_ascii_alphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A byte of a non-ASCII character counts as a boundary.
bool is_word_bounded(std::string_view text, std::size_t pos, std::size_t length)
{
    bool before = pos == 0 || !is_ascii_alphanumeric(text[pos - 1]);
    bool after = pos + length >= text.size() || !is_ascii_alphanumeric(text[pos + length]);
    return before && after;
}

// Once called, this removes every occurrence, bounded or not: in "acme setup setuptools" the whole
// word "setup" comes first, so "tools" is left behind too.
std::string remove_every(std::string_view text, std::string_view word)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(word, from)) != std::string_view::npos; from = at + word.size())
        out.append(text.substr(from, at - from));
    out.append(text.substr(from));
    return out;
}

std::string collapse_white_space(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    bool in_gap = true;
    while (pos < text.size()) {
        std::size_t start = pos;
        char32_t cp = decode_utf8_at(text, pos);
        if (is_white_space(cp)) {
            in_gap = true;
            continue;
        }
        if (in_gap && !out.empty())
            out.push_back(' ');
        in_gap = false;
        out.append(text.substr(start, pos - start));
    }
    return out;
}

}

std::string cleaned_leftover_target(std::string_view target)
{
    std::string lowered = to_lower(target);
    std::string cleaned = lowered;
    for (auto word : noise_words) {
        // Only the first occurrence decides; when it is a whole word, every occurrence goes.
        auto first = cleaned.find(word);
        if (first == std::string::npos || !is_word_bounded(cleaned, first, word.size()))
            continue;
        // For example, "Acme Software Inc." is lowered to "acme software inc.", then becomes "acme
        // inc." and then "acme".
        cleaned = std::string(trim_white_space(remove_every(cleaned, word)));
    }
    cleaned = collapse_white_space(cleaned);
    // A target made only of noise words still matches: "Setup" cleans to nothing, so it falls back
    // to "setup".
    return cleaned.empty() ? lowered : cleaned;
}

bool matches_leftover_name(std::string_view folder_name, std::string_view target)
{
    std::string cleaned = cleaned_leftover_target(target);
    // For example, "hp" matches a folder "hp" but not "hp tools".
    if (cleaned.size() < 3)
        return folder_name == cleaned;
    if (folder_name == cleaned)
        return true;
    auto first = folder_name.find(cleaned);
    // Only the first occurrence is tested. In "xacme acme", find lands inside "xacme", where the
    // match is not bounded, so the name does not match.
    return first != std::string_view::npos && is_word_bounded(folder_name, first, cleaned.size());
}

}
