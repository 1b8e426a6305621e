/*
 * Checks the text helpers: trimming of Unicode white space, full Unicode case mapping, ordering by
 * code point after lower-casing, and standard Base64. Each test walks a table of inputs and
 * expected outputs under SCOPED_TRACE, so a failing row names its input.
 */
#include "text/base64.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vantrel;

TEST(TextRules, TrimRemovesWhiteSpaceOnlyAtBothEnds)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // Only White_Space code points at the two ends go, so inner blanks stay, all blanks becomes
    // empty, and malformed bytes are never taken for blanks, though a real blank beside them is.
    Case const cases[] = {
        { "  App  ", "App" },
        { "\t\n\v\f\r App", "App" },
        { "\u00A0\u2000App\u3000\u2029", "App" },
        { "\u0085App\u205F", "App" },
        { "A B", "A B" },
        { "\u200BApp", "\u200BApp" }, // zero-width space is not White_Space
        { "   ", "" },
        { "", "" },
        { "\xFF \xFF", "\xFF \xFF" }, // malformed bytes stay
        { " \xE3\x80", "\xE3\x80" },  // a cut sequence is not white space
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(trim_white_space(c.in), c.out);
    }
}

TEST(TextRules, CaseMappingIsFullUnicode)
{
    struct Case {
        std::string in;
        std::string lower;
        std::string upper;
    };
    Case const cases[] = {
        { "ÄRGER", "ärger", "ÄRGER" },
        { "ΟΔΟΣ", "οδος", "ΟΔΟΣ" }, // final sigma
        { "İ", "i\u0307", "İ" },
        { "straße", "straße", "STRASSE" },
        { "ABC def", "abc def", "ABC DEF" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(to_lower(c.in), c.lower);
        EXPECT_EQ(to_upper(c.in), c.upper);
    }
}

TEST(TextRules, CodePointOrderAfterLowerCasing)
{
    std::vector<std::string> names { "Ärger", "Zebra", "Banana", "apple", "app" };
    // Lowering first makes the order ignore case; code point order puts a prefix first (app before
    // apple) and the non-ASCII Ärger after Zebra.
    std::sort(names.begin(), names.end(), [](auto const& a, auto const& b) { return code_point_less(to_lower(a), to_lower(b)); });
    EXPECT_EQ(names, (std::vector<std::string> { "app", "apple", "Banana", "Zebra", "Ärger" }));
    EXPECT_TRUE(code_point_less("z", "\xC3\xA4"));
    EXPECT_FALSE(code_point_less("a", "a"));
}

TEST(TextRules, Base64UsesStandardAlphabetAndPadding)
{
    struct Case {
        std::vector<std::uint8_t> in;
        std::string out;
    };
    // Three bytes make four characters, and one or two left over make two or three padded with =
    // to four.
    Case const cases[] = {
        { {}, "" },
        { { 'f' }, "Zg==" },
        { { 'f', 'o' }, "Zm8=" },
        { { 'f', 'o', 'o' }, "Zm9v" },
        { { 0xFB, 0xFF, 0xBF }, "+/+/" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(base64_encode(c.in), c.out);
    }
}
