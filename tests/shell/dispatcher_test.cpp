/*
 * Tests how the dispatcher matches command names, reads arguments, reports rejections and contains
 * failures. Each test builds a DispatchHost from a CommandBodies set: bind replaces a command's
 * body, and bind_task binds one that answers later through AnswerLater. host.call gives no answer
 * for an unknown name. Otherwise it gives an answer with a resolved flag and a value that holds
 * either the result or the rejection text. Several tests rebind commands to bodies that return
 * what they read, so the answer shows exactly what the argument readers produced.
 */
#include "commands/command_result.h"
#include "support/dispatch_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <vector>

using namespace vantrel;

namespace {

using test_files::Answer;
using Host = test_files::DispatchHost;

// Starts from the full set of bindings and replaces four bodies, so the argument checks can be
// observed without launching, sizing, uninstalling or deleting anything.
CommandBodies echo_bodies()
{
    CommandBodies bodies = bind_all_commands();
    // optional_text yields nothing when the key is absent or null, as OptionalTextsAndIgnoredKeys
    // shows. The echo turns that into JSON null.
    auto echo = [](CommandContext const& c) -> Result<Json> {
        Json out = Json::object();
        out["appKey"] = c.args.text("appKey");
        auto const& exe = c.args.optional_text("exePath");
        out["exePath"] = exe ? Json(*exe) : Json(nullptr);
        return out;
    };
    bodies.bind("launch_app", echo);
    // Answers the byte length of installLocation, so "abc" gives 3 in
    // TaskRowsAnswerFromTheRuntime.
    bodies.bind("calculate_app_size", [](CommandContext const& c) -> Result<Json> { return Json(c.args.text("installLocation").size()); });
    // The rejected answer's value is this message alone, with no command name added.
    bodies.bind("uninstall_app", [](CommandContext const&) -> Result<Json> { return Error { 0, "Uninstaller failed" }; });
    bodies.bind("delete_leftovers", [](CommandContext const& c) -> Result<Json> { return Json(c.args.texts("paths")); });
    return bodies;
}

}

TEST(Dispatcher, GreetAnswersAString)
{
    Host host(bind_all_commands());
    auto answer = host.call("greet", { { "name", "Ada" } });
    ASSERT_TRUE(answer && answer->resolved);
    EXPECT_TRUE(answer->value.get<std::string>().starts_with("Hello, Ada! "));
}

TEST(Dispatcher, NamesMatchExactly)
{
    Host host(bind_all_commands());
    // Lookup is exact: a change of case, a trailing space or newline, and the empty name all miss.
    // A miss gives no answer at all rather than a rejection.
    for (auto name : { "Greet", "greet ", "GREET", "", "greet\n" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(host.call(name, { { "name", "x" } }).has_value());
    }
    EXPECT_EQ(command_not_found_text("Greet"), "command Greet not found");
}

TEST(Dispatcher, ArgumentErrorsNameCommandAndFirstBadKey)
{
    Host host(echo_bodies());
    host.state.active_processes = nullptr;
    struct Case {
        char const* command;
        Json args;
        char const* key;
    };
    // Each case expects the rejection to name the first key that fails. For launch_app with
    // exePath 3 the earlier keys are good, so exePath is the one named. paths must be an array of
    // strings, so a lone string, a number inside the array and a missing key all fail.
    Case const cases[] = {
        { "greet", Json::object(), "`name`" },
        { "greet", nullptr, "`name`" },
        { "greet", Json::array({ "Ada" }), "`name`" },
        { "greet", { { "name", 5 } }, "`name`" },
        { "greet", { { "name", nullptr } }, "`name`" },
        { "launch_app", Json::object(), "`appKey`" },
        { "launch_app", { { "appKey", "k" }, { "installLocation", "" }, { "appName", "n" }, { "exePath", 3 } }, "`exePath`" },
        { "delete_leftovers", { { "paths", "a" } }, "`paths`" },
        { "delete_leftovers", { { "paths", Json::array({ "a", 1 }) } }, "`paths`" },
        { "delete_leftovers", Json::object(), "`paths`" },
        // A string read with a lone surrogate ("\ud800") holds it in WTF-8: no text.
        { "greet", { { "name", "\xED\xA0\x80" } }, "`name`" },
        { "launch_app", { { "appKey", "k" }, { "installLocation", "a\xED\xB0\x80" }, { "appName", "n" } }, "`installLocation`" },
        { "launch_app", { { "appKey", "k" }, { "installLocation", "" }, { "appName", "n" }, { "exePath", "\xED\xAF\xBF" } }, "`exePath`" },
        { "delete_leftovers", { { "paths", Json::array({ "a", "\xED\xA0\x80" }) } }, "`paths`" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + dump_compact(c.args));
        auto answer = host.call(c.command, c.args);
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->resolved);
        auto text = answer->value.get<std::string>();
        // Both names are searched in backticks, for example "`name`" and "`greet`".
        EXPECT_NE(text.find(c.key), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("`") + c.command + "`"), std::string::npos) << text;
    }
}

TEST(Dispatcher, MissingStateRejectsNamingIt)
{
    Host host(echo_bodies());
    // All the arguments are valid, so the rejection comes from the missing process list, named by
    // its camelCase key.
    auto answer = host.call("launch_app", { { "appKey", "k" }, { "installLocation", "" }, { "appName", "n" } });
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->resolved);
    EXPECT_NE(answer->value.get<std::string>().find("activeProcesses"), std::string::npos);
}

TEST(Dispatcher, OptionalTextsAndIgnoredKeys)
{
    CommandBodies bodies;
    bodies.bind("uninstall_app", [](CommandContext const& c) -> Result<Json> {
        auto const& publisher = c.args.optional_text("publisher");
        return Json::array({ c.args.text("appName"), publisher ? Json(*publisher) : Json(nullptr) });
    });
    Host host(std::move(bodies));
    // extra and unread are keys the body never reads, so neither their types nor the unreadable
    // string in unread cause a rejection.
    Json base = { { "uninstallString", "u" }, { "appName", "n" }, { "extra", { 1, 2 } }, { "unread", "\xED\xA0\x80" } };
    EXPECT_EQ(dump_compact(host.call("uninstall_app", base)->value), R"(["n",null])");
    // A null publisher reads the same as an absent one.
    base["publisher"] = nullptr;
    EXPECT_EQ(dump_compact(host.call("uninstall_app", base)->value), R"(["n",null])");
    base["publisher"] = "Acme";
    EXPECT_EQ(dump_compact(host.call("uninstall_app", base)->value), R"(["n","Acme"])");
}

TEST(Dispatcher, TaskRowsAnswerFromTheRuntime)
{
    Host host(echo_bodies());
    auto size = host.call("calculate_app_size", { { "appKey", "k" }, { "installLocation", "abc" } });
    ASSERT_TRUE(size && size->resolved);
    EXPECT_EQ(size->value, 3);
    auto rejected = host.call("uninstall_app", { { "uninstallString", "u" }, { "appName", "n" } });
    ASSERT_TRUE(rejected.has_value());
    EXPECT_FALSE(rejected->resolved);
    EXPECT_EQ(rejected->value, "Uninstaller failed");
    // Without installLocation the call is rejected instead of answered.
    auto bad = host.call("calculate_app_size", { { "appKey", "k" } });
    ASSERT_TRUE(bad.has_value());
    EXPECT_FALSE(bad->resolved);
}

// A body that throws, at once or in a step it handed to the runtime, rejects its own call with a
// message naming the command, is reported, and leaves the host answering.
TEST(Dispatcher, ABodyThatThrowsRejectsOnlyItsOwnCall)
{
    struct Report {
        std::string command;
        std::string message;
    };
    std::mutex mutex;
    std::vector<Report> reports;
    CommandBodies bodies = bind_all_commands();
    // A failure from the delayed step is reported on a runtime thread, so the list is guarded by
    // the same mutex that the checking loop takes.
    bodies.report_failures_to([&](std::string_view command, std::string const& message) {
        std::lock_guard lock(mutex);
        reports.push_back({ std::string(command), message });
    });
    bodies.bind("get_installed_apps", [](CommandContext const&) -> Result<Json> { throw std::runtime_error("no catalogue"); });
    bodies.bind("write_log", [](CommandContext const&) -> Result<Json> { throw 7; });
    bodies.bind("calculate_app_size", [](CommandContext const&) -> Result<Json> { throw std::runtime_error("no size"); });
    // For "now" the task body throws at once. Otherwise it hands the runtime a blocking job that
    // schedules a delayed job, and that delayed job throws, so the failure surfaces two hops
    // later.
    bodies.bind_task("uninstall_app", [](CommandContext const& c, AnswerLater answer) {
        if (c.args.text("uninstallString") == "now")
            throw std::runtime_error("no start");
        // The answer is never given: the failure of the last step answers instead.
        c.state.runtime->spawn_blocking([runtime = c.state.runtime] {
            runtime->spawn_after(std::chrono::milliseconds(1), [] { throw std::runtime_error("no search"); });
        });
        (void)answer;
    });
    Host host(std::move(bodies));

    struct Case {
        char const* command;
        Json args;
        char const* what;
    };
    Case const cases[] = {
        { "get_installed_apps", nullptr, "no catalogue" },
        { "write_log", { { "level", "" }, { "location", "" }, { "message", "" } }, "an exception of unknown type" },
        { "calculate_app_size", { { "appKey", "k" }, { "installLocation", "x" } }, "no size" },
        { "uninstall_app", { { "uninstallString", "now" }, { "appName", "n" } }, "no start" },
        { "uninstall_app", { { "uninstallString", "later" }, { "appName", "n" } }, "no search" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.command) + ": " + c.what);
        // The delayed case is checked straight after call returns, so call must wait until the
        // call is answered. The report is then already recorded.
        auto answer = host.call(c.command, c.args);
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->resolved);
        // The expected text is built from the command name and the exception's message. For the
        // throw of 7, the text "an exception of unknown type" takes the place of the message.
        std::string expected = command_failed_text(c.command, c.what);
        EXPECT_EQ(answer->value, expected);
        std::lock_guard lock(mutex);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().command, c.command);
        EXPECT_EQ(reports.back().message, expected);
    }
    // One report per case, none of them doubled, and greet still resolves afterwards.
    EXPECT_EQ(reports.size(), std::size(cases));
    auto greeting = host.call("greet", { { "name", "Ada" } });
    ASSERT_TRUE(greeting && greeting->resolved);
}

TEST(CommandResult, WrittenWithBothKeys)
{
    // Both keys are always written: error is null on success, and it is kept even when success is
    // true.
    EXPECT_EQ(dump_compact(to_json(CommandResult::ok())), R"({"success":true,"error":null})");
    EXPECT_EQ(dump_compact(to_json(CommandResult::failure("No installation directory specified."))),
        R"({"success":false,"error":"No installation directory specified."})");
    EXPECT_EQ(dump_compact(to_json(CommandResult { true, "partly" })), R"({"success":true,"error":"partly"})");
}
