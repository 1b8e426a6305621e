/*
 * Tests the parsing of log-filter directives, the reading of logging settings from the
 * environment, and the UTF-8 validity check. LogFilter::parse turns a comma-separated list of
 * levels and target=level directives into a filter. Its passes method decides by the longest
 * matching target, and most_verbose gives the most verbose level any directive allows.
 * read_logging_settings takes a lookup function instead of the real environment, so each case
 * supplies its own variables and checks colour, warnings and filter together.
 */
#include "support/log_filter.h"
#include "support/logging.h"
#include "support/utf8.h"

#include <gtest/gtest.h>

#include <map>

using namespace vantrel;

TEST(LogFilter, DirectivesDecideByMostSpecificTarget)
{
    struct Case {
        char const* directives;
        char const* target;
        LogLevel level;
        bool passes;
    };
    // Level names match in any case, and digits also count: "2" passes Warn and stops Info. For
    // "GLib=error,GLib-GIO=debug" and target GLib-GIO, both targets match as prefixes, and the
    // longer GLib-GIO wins, so Debug passes.
    Case const cases[] = {
        { "debug", "webkit", LogLevel::Debug, true },
        { "debug", "webkit", LogLevel::Trace, false },
        { "INFO", "gtk", LogLevel::Info, true },
        { "info", "gtk", LogLevel::Debug, false },
        { "2", "gtk", LogLevel::Warn, true },
        { "2", "gtk", LogLevel::Info, false },
        { "off", "gtk", LogLevel::Error, false },
        // A target alone lets every level of that target through, and nothing else.
        { "Gtk", "Gtk", LogLevel::Trace, true },
        { "Gtk", "GLib", LogLevel::Error, false },
        // The longer target wins over the shorter one and over a level alone, in any order.
        { "GLib=error,GLib-GIO=debug", "GLib-GIO", LogLevel::Debug, true },
        { "GLib-GIO=debug,GLib=error", "GLib", LogLevel::Warn, false },
        { "trace,Gtk=warn", "Gtk", LogLevel::Info, false },
        { "Gtk=warn,trace", "Gtk", LogLevel::Info, false },
        { "Gtk=warn,trace", "WebKit", LogLevel::Trace, true },
        { " Gtk = Debug , ", "Gtk", LogLevel::Debug, true },
        // Directives are matched by prefix; targets are case-sensitive.
        { "gtk=info", "Gtk", LogLevel::Error, false },
        { "", "Gtk", LogLevel::Error, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.directives) + " / " + c.target);
        auto filter = LogFilter::parse(c.directives);
        ASSERT_TRUE(filter) << filter.error().message;
        EXPECT_EQ(filter->passes(c.target, c.level), c.passes);
    }
}

TEST(LogFilter, UnparsableDirectivesAreErrors)
{
    // Each is refused: two equals signs, an unknown level name, an empty target, the digit 6, and
    // an empty level after the equals sign.
    for (auto const* directives : { "a=b=c", "gtk=loud", "=info", "gtk=6", "debug,gtk=" }) {
        SCOPED_TRACE(directives);
        EXPECT_FALSE(LogFilter::parse(directives));
    }
}

TEST(LogFilter, MostVerboseLevelCutsShellRecords)
{
    EXPECT_EQ(LogFilter::everything_at_info().most_verbose(), LogLevel::Info);
    EXPECT_EQ(LogFilter::parse("warn,Gtk=debug")->most_verbose(), LogLevel::Debug);
    // A default filter holds no directives, so it lets nothing through and its most verbose level
    // is Off.
    EXPECT_EQ(LogFilter {}.most_verbose(), LogLevel::Off);
}

TEST(LoggingSettings, VariablesGiveColourFilterAndWarnings)
{
    struct Case {
        char const* name;
        std::map<std::string, std::string> environment;
        bool colour;
        std::size_t warnings;
        bool info_passes;
        bool debug_passes;
    };
    // These bytes are not UTF-8. In NO_COLOR they are ignored without a warning; in VANTREL_LOG
    // they give one warning and leave the default filter.
    std::string const not_unicode = "\xff\xfe";
    // With no usable VANTREL_LOG, Info passes for Gtk but Debug does not. NO_COLOR turns colour
    // off only when it is set, non-empty and valid text.
    Case const cases[] = {
        { "nothing set", {}, true, 0, true, false },
        { "NO_COLOR=1", { { "NO_COLOR", "1" } }, false, 0, true, false },
        { "NO_COLOR empty", { { "NO_COLOR", "" } }, true, 0, true, false },
        { "NO_COLOR not unicode", { { "NO_COLOR", not_unicode } }, true, 0, true, false },
        { "debug", { { "VANTREL_LOG", "debug" } }, true, 0, true, true },
        { "filter not unicode", { { "VANTREL_LOG", not_unicode } }, true, 1, true, false },
        // A directive that does not parse leaves a filter that lets nothing through.
        { "two equals", { { "VANTREL_LOG", "gtk=info=debug" } }, true, 1, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = read_logging_settings([&](std::string_view name) -> std::optional<std::string> {
            auto it = c.environment.find(std::string(name));
            if (it == c.environment.end())
                return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(settings.colour, c.colour);
        // This is an assertion so that warnings[0] is read only when the count matched.
        ASSERT_EQ(settings.warnings.size(), c.warnings);
        if (c.warnings) {
            EXPECT_NE(settings.warnings[0].find("VANTREL_LOG"), std::string::npos);
        }
        EXPECT_EQ(settings.filter.passes("Gtk", LogLevel::Info), c.info_passes);
        EXPECT_EQ(settings.filter.passes("Gtk", LogLevel::Debug), c.debug_passes);
    }
}

TEST(LoggingSettings, ParseWarningQuotesTheValue)
{
    auto settings = read_logging_settings([](std::string_view name) -> std::optional<std::string> {
        if (name == "VANTREL_LOG")
            return "a=b=c";
        return std::nullopt;
    });
    ASSERT_EQ(settings.warnings.size(), 1u);
    // The warning shows the value in double quotes.
    EXPECT_NE(settings.warnings[0].find("\"a=b=c\""), std::string::npos) << settings.warnings[0];
}

TEST(Utf8, ValidityCheck)
{
    struct Case {
        std::string text;
        bool valid;
    };
    // The first three strings are well formed. Each of the others is refused, starting with a lead
    // byte that has nothing after it.
    Case const cases[] = {
        { "plain", true },
        { "gr\xc3\xbc\xc3\x9f", true },
        { "\xf0\x9f\x98\x80", true },
        { "\xc3", false },
        { "\xc0\xaf", false },
        { "\xed\xa0\x80", false },
        { "\xf4\x90\x80\x80", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_valid_utf8(c.text), c.valid);
    }
}
