#include "platform/linux/gtk/font_stacks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using vantrel::platform::cut_font_stacks;

namespace {

// A machine with DejaVu and the metric alias of "Courier New", none of Windows' own families.
bool found_here(std::string_view family)
{
    static std::set<std::string, std::less<>> const families { "DejaVu Sans", "Courier New" };
    return families.contains(family);
}

}

TEST(FontStacks, FamiliesNotFoundHereAreLeftOutOfTheStacksOnly)
{
    struct Case {
        char const* css;
        char const* served;
    };
    Case const cases[] = {
        // The stylesheet's own stacks, as the bundle writes them.
        { R"(:root{--font-sans:"Segoe UI Variable Text", "Segoe UI", -apple-system, BlinkMacSystemFont, "Segoe UI Emoji", sans-serif;--font-mono:Consolas, "Courier New", monospace;--shadow:0 4px 10px red})",
            R"(:root{--font-sans:sans-serif;--font-mono:"Courier New", monospace;--shadow:0 4px 10px red})" },
        // Found families keep their place and spelling; the last declaration of a block ends at "}".
        { ":root {\n  --font-ui: 'Segoe UI', DejaVu Sans, Serif;\n}", ":root {\n  --font-ui:DejaVu Sans, Serif;\n}" },
        { ":root{--font-ui:Segoe UI,  DejaVu   Sans,serif}", ":root{--font-ui:DejaVu   Sans, serif}" },
        // Nothing to leave out, or nothing left: the stack stays as it is.
        { ":root{--font-ui:\"DejaVu Sans\", sans-serif;}", ":root{--font-ui:\"DejaVu Sans\", sans-serif;}" },
        { ":root{--font-ui:\"Segoe UI\", Consolas;}", ":root{--font-ui:\"Segoe UI\", Consolas;}" },
        // Uses of a stack, other properties and values that are not plain family lists are not touched.
        { "body{font-family:var(--font-sans);--font-size:\"Segoe UI\", 12px}", "body{font-family:var(--font-sans);--font-size:\"Segoe UI\", 12px}" },
        { "p{font-family:\"Segoe UI\", sans-serif}", "p{font-family:\"Segoe UI\", sans-serif}" },
        { ":root{--font-ui:var(--base), \"Segoe UI\", serif;}", ":root{--font-ui:var(--base), \"Segoe UI\", serif;}" },
        { ":root{--font-ui:\"Segoe UI, serif;}", ":root{--font-ui:\"Segoe UI, serif;}" },
        { ":root{--font-ui:\"Segoe UI\", serif", ":root{--font-ui:\"Segoe UI\", serif" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(cut_font_stacks(c.css, found_here), c.served) << c.css;
}

TEST(FontStacks, AFamilyNoFontOrAliasNamesIsNotFoundHere)
{
    EXPECT_FALSE(vantrel::platform::font_family_found_here("Vantrel No Such Family 7f3a"));
}
