/*
 * Tests how the shell decides which messages from the web view may run commands, and how it serves
 * its bundled interface. admits_command and admit_call judge a call by command name, window label
 * and whether the committed page came from the asset table. asset_key, content_type_for and
 * find_asset map request paths to bundled files and their types. page_uri, is_asset_uri and
 * judge_navigation keep the web view on the app's own address scheme and send other links to the
 * desktop.
 */
#include "manifest/asset_table.h"
#include "manifest/manifest.h"
#include "platform/linux/gtk/asset_scheme.h"
#include "platform/linux/gtk/navigation_policy.h"
#include "commands/command_table.h"
#include "shell/bridge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vantrel;

namespace {

// As the web view reports the page it committed.
platform::PageSource source_of(std::string const& committed_uri)
{
    // Only a committed address under the asset origin counts as an asset-table page; an empty
    // address, when nothing is committed yet, counts as Other.
    return platform::is_asset_uri(committed_uri) ? platform::PageSource::AssetTable : platform::PageSource::Other;
}

}

TEST(Admission, CommandsOnlyForOurWindowsAndLocalPages)
{
    struct Case {
        char const* command;
        char const* label;
        PageOrigin origin;
        bool admitted;
    };
    // Only the labels main and launcher, with an asset-table origin, are admitted; names and
    // labels are compared exactly, so a change of case, a trailing space or a plugin-style name is
    // refused.
    Case const cases[] = {
        { "greet", "main", PageOrigin::AssetTable, true },
        { "greet", "launcher", PageOrigin::AssetTable, true },
        { "get_app_analytics", "launcher", PageOrigin::AssetTable, true },
        { "uninstall_app", "launcher", PageOrigin::AssetTable, true },
        { "delete_leftovers", "launcher", PageOrigin::AssetTable, true },
        { "greet", "main", PageOrigin::Other, false },
        { "hide_launcher", "launcher", PageOrigin::Other, false },
        { "greet", "settings", PageOrigin::AssetTable, false },
        { "greet", "Main", PageOrigin::AssetTable, false },
        { "greet", "", PageOrigin::AssetTable, false },
        { "Greet", "main", PageOrigin::AssetTable, false },
        { "greet ", "main", PageOrigin::AssetTable, false },
        { "plugin:window|close", "main", PageOrigin::AssetTable, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " / " + c.label);
        EXPECT_EQ(admits_command(c.command, c.label, c.origin), c.admitted);
    }
    // Every command in the command table must be admitted from both windows, so a command added to
    // the table is covered by the rule too.
    for (auto const& spec : command_table()) {
        SCOPED_TRACE(spec.name);
        EXPECT_TRUE(admits_command(spec.name, "main", PageOrigin::AssetTable));
        EXPECT_TRUE(admits_command(spec.name, "launcher", PageOrigin::AssetTable));
    }
}

TEST(AssetLookup, KeysIgnoreQueryAndFragment)
{
    struct Case {
        char const* request;
        char const* key;
    };
    // A key always starts with a slash and drops everything from the first ? or #.
    Case const cases[] = {
        { "index.html", "/index.html" },
        { "/index.html", "/index.html" },
        { "index.html?view=launcher", "/index.html" },
        { "/index.html#top", "/index.html" },
        { "/assets/a.js?x=1#y", "/assets/a.js" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(asset_key(c.request), c.key);
    }
}

TEST(AssetLookup, ContentTypesFollowTheExtension)
{
    struct Case {
        char const* path;
        char const* type;
    };
    // Only the extension decides the type, whatever the name before it.
    Case const cases[] = {
        { "/index.html", "text/html" },
        { "/assets/main-1.js", "text/javascript" },
        { "/assets/m.wasm", "application/wasm" },
        { "/assets/styles.css", "text/css" },
        { "/assets/icon.png", "image/png" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(content_type_for(c.path), c.type);
    }
}

TEST(AssetLookup, TheBuiltPageAndEveryEntryDecompress)
{
    // The built page on disk is the reference: find_asset must give back the same bytes after
    // decompression.
    std::ifstream built(VANTREL_UI_DIST "/index.html", std::ios::binary);
    ASSERT_TRUE(built) << "the interface bundle is missing";
    std::ostringstream expected;
    expected << built.rdbuf();

    // A query and a missing leading slash all lead to the same entry, through asset_key.
    for (auto const* request : { "index.html", "/index.html", "index.html?view=launcher" }) {
        SCOPED_TRACE(request);
        auto page = find_asset(request);
        ASSERT_TRUE(page);
        EXPECT_EQ(std::string(page->bytes.begin(), page->bytes.end()), expected.str());
        EXPECT_EQ(page->content_type, "text/html");
    }
    // The decompressed size of each entry must equal the size recorded for it.
    for (auto const& entry : asset_entries()) {
        SCOPED_TRACE(std::string(entry.path));
        auto asset = find_asset(entry.path);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->bytes.size(), entry.size);
    }
}

TEST(AssetLookup, UnknownPathsHaveNoEntry)
{
    // Lookup is exact: a change of case, a folder path, an empty path and a parent step all miss.
    for (auto const* request : { "/missing.html", "", "/", "/INDEX.HTML", "/assets/", "../index.html" }) {
        SCOPED_TRACE(request);
        EXPECT_FALSE(find_asset(request));
    }
}

TEST(PageAddress, OurPagesAreTheAssetOrigin)
{
    // page_uri puts the asset origin before the request and keeps its query.
    EXPECT_EQ(platform::page_uri("index.html"), "vantrel://app/index.html");
    EXPECT_EQ(platform::page_uri("index.html?view=launcher"), "vantrel://app/index.html?view=launcher");
    struct Case {
        char const* uri;
        bool ours;
    };
    // The host must be exactly app and followed by a path, so a longer host or a bare origin does
    // not match.
    Case const cases[] = {
        { "vantrel://app/index.html", true },
        { "vantrel://app/index.html?view=launcher", true },
        { "vantrel://apple/index.html", false },
        { "vantrel://app", false },
        { "https://app/index.html", false },
        { "about:blank", false },
        { "", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(platform::is_asset_uri(c.uri), c.ours);
    }
}

TEST(Navigation, OnlyOurSchemeLoadsAndLinksForElsewhereGoToTheDesktop)
{
    using platform::NavigationVerdict;
    struct Case {
        char const* uri;
        bool elsewhere;
        NavigationVerdict verdict;
    };
    // Without elsewhere, only the app scheme loads, matched without regard to case. With elsewhere
    // set, web, mail and phone links open elsewhere, while file links and the app's own pages are
    // refused.
    Case const cases[] = {
        { "vantrel://app/index.html", false, NavigationVerdict::Follow },
        { "VANTREL://app/index.html", false, NavigationVerdict::Follow },
        { "https://example.com/", false, NavigationVerdict::Refuse },
        { "http://127.0.0.1:8000/", false, NavigationVerdict::Refuse },
        { "about:blank", false, NavigationVerdict::Refuse },
        { "data:text/html,<p>x</p>", false, NavigationVerdict::Refuse },
        { "file:///etc/passwd", false, NavigationVerdict::Refuse },
        { "javascript:alert(1)", false, NavigationVerdict::Refuse },
        { "https://example.com/", true, NavigationVerdict::OpenElsewhere },
        { "mailto:a@example.com", true, NavigationVerdict::OpenElsewhere },
        { "tel:+123", true, NavigationVerdict::OpenElsewhere },
        { "file:///etc/passwd", true, NavigationVerdict::Refuse },
        { "vantrel://app/index.html", true, NavigationVerdict::Refuse },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(platform::judge_navigation({ c.uri, c.elsewhere }), c.verdict);
    }
}

TEST(BridgeCall, AdmittedByWindowAndCommittedPage)
{
    std::string const page = "vantrel://app/index.html?view=launcher";
    struct Case {
        char const* name;
        std::string message;
        char const* label;
        std::string committed;
        // The rejection text; empty when admitted.
        std::string rejection;
    };
    // A call passes only as a JSON object with a string cmd, a known command, an allowed window
    // and an asset-table page; the rejection text shows which of these failed.
    Case const cases[] = {
        { "greet from main", R"({"cmd":"greet","args":{"name":"x"}})", "main", page, "" },
        { "greet from launcher", R"({"cmd":"greet","args":{"name":"x"}})", "launcher", page, "" },
        { "unknown name", R"({"cmd":"Greet","args":{}})", "main", page, "command Greet not found" },
        { "foreign page", R"({"cmd":"greet","args":{}})", "main", "https://example.com/",
            "command greet is not allowed for window main and this page" },
        { "nothing committed yet", R"({"cmd":"greet","args":{}})", "main", "",
            "command greet is not allowed for window main and this page" },
        { "other window", R"({"cmd":"greet","args":{}})", "devtools", page,
            "command greet is not allowed for window devtools and this page" },
        { "not JSON", "greet", "main", page, "the call is not a command request" },
        { "no name", R"({"args":{}})", "main", page, "the call is not a command request" },
        { "name not a string", R"({"cmd":7})", "main", page, "the call is not a command request" },
        { "array", R"(["greet"])", "main", page, "the call is not a command request" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The committed address is first turned into a page source, as the web view reports it.
        auto call = admit_call(c.message, c.label, source_of(c.committed));
        if (c.rejection.empty()) {
            ASSERT_TRUE(call) << call.error().message;
            EXPECT_EQ(call->name, "greet");
            EXPECT_EQ(call->args, (Json { { "name", "x" } }));
        } else {
            ASSERT_FALSE(call);
            EXPECT_EQ(call.error().message, c.rejection);
        }
    }
}

TEST(BridgeCall, ArgumentsPassUnchangedForTheDispatcherToJudge)
{
    std::string const page = "vantrel://app/index.html";
    struct Case {
        char const* message;
        Json args;
    };
    // Missing and null args both arrive as null, and arrays or fields of the wrong type pass
    // unchanged, left for the dispatcher to judge.
    Case const cases[] = {
        { R"({"cmd":"greet"})", nullptr },
        { R"({"cmd":"greet","args":null})", nullptr },
        { R"({"cmd":"greet","args":[1]})", Json::array({ 1 }) },
        { R"({"cmd":"greet","args":{"name":5}})", Json { { "name", 5 } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.message);
        auto call = admit_call(c.message, "main", source_of(page));
        ASSERT_TRUE(call);
        EXPECT_EQ(call->args, c.args);
    }
}
