/*
 * Rewrites a stylesheet's font-stack custom properties so they keep only generic families and
 * families found on this machine, in their original order. cut_font_stacks scans for declarations
 * whose name starts with the prefix, hands each value to cut_stack, and copies the untouched text
 * between rewrites. cut_stack splits the value at commas outside quotes, parses each item into a
 * family name, and asks the caller's predicate about it. font_family_found_here is that predicate
 * built on fontconfig: it tries a direct family listing first, then the configuration's
 * substitutes.
 */
#include "platform/linux/gtk/font_stacks.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace vantrel::platform {

namespace {

constexpr std::string_view stack_prefix = "--font-";

// Only A to Z are folded; every other byte must match exactly.
bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool is_generic(std::string_view family)
{
    static constexpr std::array<std::string_view, 13> generics { "serif", "sans-serif", "monospace", "cursive",
        "fantasy", "system-ui", "ui-serif", "ui-sans-serif", "ui-monospace", "ui-rounded", "emoji", "math",
        "fangsong" };
    return std::any_of(generics.begin(), generics.end(), [&](auto generic) { return equal_ignoring_case(family, generic); });
}

std::string_view trim(std::string_view text)
{
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // Example: "  Arial \n" gives "Arial"; text made only of white space gives an empty view.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The family an item of a font-family list names: a quoted text, or identifiers joined by one space;
// nothing for anything else (a function, an escape).
std::optional<std::string> family_name(std::string_view item)
{
    // A quoted item's inner text is the name. A quote or backslash inside it makes the item
    // unreadable, so the whole stack stays as it is.
    if (item.size() >= 2 && (item.front() == '"' || item.front() == '\'') && item.back() == item.front()) {
        auto inner = item.substr(1, item.size() - 2);
        if (inner.find_first_of("\"'\\") != std::string_view::npos)
            return std::nullopt;
        return std::string(inner);
    }
    std::string name;
    bool in_space = false;
    for (char c : item) {
        // Runs of spaces fold into one, and leading or trailing spaces drop, so " Noto   Sans "
        // gives "Noto Sans". A dot, slash or parenthesis makes the item unreadable.
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (c == ' ') {
            in_space = true;
            continue;
        }
        if (!word)
            return std::nullopt;
        if (in_space && !name.empty())
            name.push_back(' ');
        in_space = false;
        name.push_back(c);
    }
    if (name.empty())
        return std::nullopt;
    return name;
}

// The value's items split at commas outside quotes; nothing when a quote is left open.
std::optional<std::vector<std::string_view>> split_items(std::string_view value)
{
    std::vector<std::string_view> items;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (quote) {
            // Inside a quote, commas are plain text; only the same quote character closes it.
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            items.push_back(trim(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (quote)
        return std::nullopt;
    items.push_back(trim(value.substr(start)));
    return items;
}

// The stack with what is not found here left out; nothing when it stays as it is.
std::optional<std::string> cut_stack(std::string_view value, FamilyFound const& found)
{
    auto items = split_items(value);
    if (!items)
        return std::nullopt;
    std::vector<std::string_view> kept;
    for (auto item : *items) {
        auto name = family_name(item);
        if (!name)
            return std::nullopt;
        if (is_generic(*name) || found(*name))
            kept.push_back(item);
    }
    // If nothing is kept (every family is missing) or nothing is dropped, the declaration stays.
    // Example: "Segoe UI, Noto Sans, sans-serif" with only Noto Sans found becomes "Noto Sans,
    // sans-serif".
    if (kept.empty() || kept.size() == items->size())
        return std::nullopt;
    std::string stack;
    // Kept items keep their original spelling, quotes included.
    for (auto item : kept) {
        if (!stack.empty())
            stack += ", ";
        stack += item;
    }
    return stack;
}

bool installed(FcChar8 const* family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, family);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // A listing, not a best match: only fonts whose family matches the name are counted, so a
    // fallback font does not count.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool any = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return any;
}

}

std::string cut_font_stacks(std::string_view css, FamilyFound const& found)
{
    std::string out;
    out.reserve(css.size());
    std::size_t done = 0;
    // After a rewritten or checked declaration, at jumps to its end, so the next search starts
    // past its value.
    for (auto at = css.find(stack_prefix); at != std::string_view::npos; at = css.find(stack_prefix, at + 1)) {
        // A declaration's name begins after "{", ";" or white space; "var(--font-…)" is a use.
        if (at > 0 && std::string_view("{; \t\r\n").find(css[at - 1]) == std::string_view::npos)
            continue;
        // The value runs from the first colon after the name to the next ";" or "}". If either is
        // missing, the rest of the text is copied unchanged.
        auto colon = css.find(':', at);
        auto end = css.find_first_of(";}", colon);
        if (colon == std::string_view::npos || end == std::string_view::npos)
            break;
        auto name = css.substr(at, colon - at);
        // White space or a brace in the name means this colon belongs to something else, such as a
        // selector, so the match is skipped.
        if (name.find_first_of(" \t\r\n{};") != std::string_view::npos)
            continue;
        auto value = css.substr(colon + 1, end - colon - 1);
        if (auto stack = cut_stack(value, found)) {
            // Copies everything up to and including the colon, then the cut stack. done moves to
            // the terminator, so the ";" or "}" is copied with the next stretch.
            out.append(css.substr(done, colon + 1 - done));
            out.append(*stack);
            done = end;
        }
        at = end;
    }
    out.append(css.substr(done));
    return out;
}

bool font_family_found_here(std::string_view family)
{
    std::string name(family);
    auto const* text = reinterpret_cast<FcChar8 const*>(name.c_str());
    if (installed(text))
        return true;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, text);
    // Applies the configuration's substitution rules, which add aliases to the pattern's family
    // list around the asked name.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    bool found = false;
    FcValue value;
    FcValueBinding binding;
    // Position 0 after substitution is the family the configuration puts first. Later entries
    // count only if they are bound strongly or by "same". An entry equal to the asked name is
    // skipped, because its own listing already failed.
    for (int i = 0; !found && FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString || FcStrCmpIgnoreCase(value.u.s, text) == 0)
            continue;
        if (i == 0 || binding != FcValueBindingWeak)
            found = installed(value.u.s);
    }
    FcPatternDestroy(pattern);
    return found;
}

}
