/*
 * Table tests for two functions. cleaned_leftover_target turns an application or publisher name
 * into the lowercased text that is searched for. matches_leftover_name decides whether a folder
 * name contains that text as a bounded word. The rows pin down noise-word removal, collapsing of
 * white space, Unicode lowercasing, what counts as a boundary, and that only the first occurrence
 * in a folder name is judged.
 */
#include "uninstall/leftover_name.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// One row: target is the name as received, cleaned is the expected output of
// cleaned_leftover_target, and matches is the expected verdict for folder against target.
struct Case {
    char const* target;
    char const* cleaned;
    char const* folder;
    bool matches;
};

}

TEST(LeftoverName, WorkedExamples)
{
    // A letter or digit right after the text ends a match ("foobar", "acme2", "q-lab32"); a blank,
    // hyphen or underscore does not. In "MySoftware Software" the first "software" sits inside
    // "MySoftware", unbounded, so nothing is removed. Note that "qx" matches the folder "qx" but
    // not "qx tools".
    Case const cases[] = {
        { "Foo Software Inc.", "foo", "foo", true },
        { "Foo Software Inc.", "foo", "foo tools", true },
        { "Foo Software Inc.", "foo", "my-foo", true },
        { "Foo Software Inc.", "foo", "foobar", false },
        { "Acme Corporation", "acme", "acme_data", true },
        { "Acme Corporation", "acme", "acme2", false },
        { "Mira Editor Setup", "mira editor", "mira", false },
        { "Desktop Client", "desktop client", "desktop client", true },
        { "Desktop Client", "desktop client", "client", false },
        { "MySoftware Software", "mysoftware software", "mysoftware", false },
        { "Qx", "qx", "qx tools", false },
        { "Q-Lab", "q-lab", "q-lab32", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.folder);
        EXPECT_EQ(cleaned_leftover_target(c.target), c.cleaned);
        EXPECT_EQ(matches_leftover_name(c.folder, c.target), c.matches);
    }
}

TEST(LeftoverName, Cleaning)
{
    struct Clean {
        char const* what;
        char const* target;
        char const* cleaned;
    };
    // The " Setup " row shows that when removal would leave nothing, the lowercased target comes
    // back whole, outer blanks included. "Setup Bigsetupper" shows that once the first occurrence
    // is bounded, the word goes everywhere, even inside "Bigsetupper".
    Clean const cases[] = {
        { "a bounded first occurrence removes the word inside other words too", "Setup Bigsetupper", "bigper" },
        { "white space inside collapses to single spaces", "Big \t Tool\u3000Ltd", "big tool" },
        { "a non-ASCII neighbour is a boundary", "\u00e9launcher\u00e9", "\u00e9\u00e9" },
        { "full lowercasing, not ASCII only", "\u00c5NGSTR\u00d6M Edition", "\u00e5ngstr\u00f6m" },
        { "only noise words: the lowercased target as received, blanks kept", " Setup ", " setup " },
        { "inc. goes with its point before inc is looked for", "Widget Inc.", "widget" },
        { "empty", "", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cleaned_leftover_target(c.target), c.cleaned);
    }
}

TEST(LeftoverName, OnlyTheFirstOccurrenceInTheFolderNameCounts)
{
    // "miramax mira" fails because the first "mira" found lies inside "miramax"; the later,
    // bounded one is never considered. An empty target matches no folder.
    Case const cases[] = {
        { "Mira", "mira", "miramax mira", false },
        { "Mira", "mira", "mira miramax", true },
        { "Mira", "mira", "\u00e9mira\u00e9", true },
        { "", "", "anything", false },
        { "Qx", "qx", "qx", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.folder);
        EXPECT_EQ(matches_leftover_name(c.folder, c.target), c.matches);
    }
}
