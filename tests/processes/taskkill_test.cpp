/*
 * Tests the taskkill tool of the Linux platform layer. parse_arguments turns a taskkill-style
 * command line into a request of process ids, image names, a tree flag and a force flag, or
 * refuses it with the tool's error text followed by its usage line. run_taskkill runs the tool and
 * returns its exit code, output stream and error stream. These are checked against fixture
 * processes that start_fixture launches detached. In the expected texts, a polite request sends a
 * termination signal, /F ends the process, and /T also covers its children.
 */
#include "platform/linux/taskkill/taskkill_arguments.h"
#include "platform/process.h"
#include "process_fixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::platform;
using namespace vantrel::test_files;

namespace {

TEST(TaskkillArguments, OptionsInAnyOrderAndCase)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> ids;
        std::vector<std::string> names;
        bool tree;
        bool force;
    };
    // Options match in any letter case and with "-" as well as "/", and a repeated /IM collects
    // its names in order. In the last case, the "/T" right after /IM is taken as its value, so the
    // tree flag stays off.
    Case const cases[] = {
        { { "/PID", "12", "/T" }, { "12" }, {}, true, false },
        { { "/F", "/IM", exe_name("Game"), "/T" }, {}, { exe_name("Game") }, true, true },
        { { "/t", "/im", "a.exe", "-pid", "3", "/f", "/IM", "b.exe" }, { "3" }, { "a.exe", "b.exe" }, true, true },
        { { "/IM", "/T" }, {}, { "/T" }, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        auto request = taskkill::parse_arguments(c.arguments);
        ASSERT_TRUE(request) << request.error().message;
        EXPECT_EQ(request->process_ids, c.ids);
        EXPECT_EQ(request->image_names, c.names);
        EXPECT_EQ(request->tree, c.tree);
        EXPECT_EQ(request->force, c.force);
    }
}

TEST(TaskkillArguments, BadCommandLinesAreRefusedInTheToolsWords)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Each of these is refused: no /PID or /IM at all, an option missing its value, an unknown
    // option, or a bare word. A lone name is never taken as an image name.
    Case const cases[] = {
        { {}, "ERROR: Invalid syntax. Neither /PID nor /IM were specified." },
        { { "/T", "/F" }, "ERROR: Invalid syntax. Neither /PID nor /IM were specified." },
        { { "/PID" }, "ERROR: Invalid syntax. Value expected for '/PID'." },
        { { "/IM", "a.exe", "/X" }, "ERROR: Invalid argument/option - '/X'." },
        { { "a.exe" }, "ERROR: Invalid argument/option - 'a.exe'." },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        auto request = taskkill::parse_arguments(c.arguments);
        ASSERT_FALSE(request);
        // Every refusal ends with the usage hint and has a non-zero code.
        EXPECT_EQ(request.error().message, c.message + "\nType \"TASKKILL /?\" for usage.");
        EXPECT_NE(request.error().code, 0);
    }
}

// Installs the fixture under folder and starts it detached with job breakaway. A failed start
// throws, so tests need not check each start.
ChildProcess start_fixture(FixtureArea const& area, char const* fixture, std::string const& name, std::string const& folder = "App")
{
    auto program = install_fixture(area / folder, fixture, name);
    auto child = start_detached(program, (area / folder).string(), JobBreakaway::Yes);
    if (!child)
        throw std::runtime_error(child.error().error.message);
    return std::move(*child);
}

std::string pid_text(ChildProcess const& child)
{
    return std::to_string(child.id());
}

TEST(Taskkill, ByProcessIdPolitelyOrForcibly)
{
    FixtureArea area;
    auto polite = start_fixture(area, Fixture::runs, exe_name("Game"));
    auto run = run_taskkill({ "/PID", pid_text(polite) });
    ASSERT_TRUE(run) << run.error().message;
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_EQ(run->output, "SUCCESS: Sent termination signal to the process with PID " + pid_text(polite) + ".\n");
    EXPECT_EQ(run->errors, "");
    EXPECT_TRUE(eventually([&] { return !polite.is_running(); }));

    auto stubborn = start_fixture(area, Fixture::ignores_sigterm, exe_name("Stubborn"));
    // Waits until the fixture ignores the signal; a request sent before that could end it and the
    // test would no longer show an ignored request.
    ASSERT_TRUE(eventually([&] { return ignores_sigterm(stubborn.id()); }));
    run = run_taskkill({ "/PID", pid_text(stubborn) });
    EXPECT_EQ(run->exit_code, 0) << "a request that is ignored was still sent";
    // The ignored request leaves the process running.
    EXPECT_TRUE(stubborn.is_running());
    run = run_taskkill({ "/F", "/PID", pid_text(stubborn) });
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_EQ(run->output, "SUCCESS: The process with PID " + pid_text(stubborn) + " has been terminated.\n");
    EXPECT_TRUE(eventually([&] { return !stubborn.is_running(); }));
}

TEST(Taskkill, ByImageNameWithoutRegardToCaseEveryProcessOfThatName)
{
    FixtureArea area;
    auto tag = std::to_string(::getpid());
    // Three spellings of one name that differ only in letter case. The lower-case spelling runs
    // nowhere, so only a match that ignores case finds the other two.
    std::string const lower = "\xc3\xa9" "diteur-" + tag + ".exe";
    std::string const mixed = "\xc3\x89" "diteur-" + tag + ".exe";
    std::string const upper = "\xc3\x89" "DITEUR-" + tag + ".EXE";
    auto first = start_fixture(area, Fixture::runs, mixed, "One");
    auto second = start_fixture(area, Fixture::runs, upper, "Two");
    auto other = start_fixture(area, Fixture::runs, exe_name("Other"));
    ASSERT_TRUE(running_under(area.path(), 3));

    auto run = run_taskkill({ "/IM", lower, "/F" });
    ASSERT_TRUE(run);
    EXPECT_EQ(run->exit_code, 0);
    // Each ended process gets its own line, under its own spelling. Lines are searched for
    // anywhere because their order is not checked.
    EXPECT_NE(run->output.find("SUCCESS: The process \"" + mixed + "\" with PID " + pid_text(first) + " has been terminated.\n"), std::string::npos) << run->output;
    EXPECT_NE(run->output.find("SUCCESS: The process \"" + upper + "\" with PID " + pid_text(second) + " has been terminated.\n"), std::string::npos) << run->output;
    EXPECT_TRUE(eventually([&] { return !first.is_running() && !second.is_running(); }));
    // A process of another name survives the image-name request.
    EXPECT_TRUE(other.is_running());
}

TEST(Taskkill, NothingMatchedIsAnErrorWithANonZeroExit)
{
    FixtureArea area;
    auto bystander = start_fixture(area, Fixture::runs, exe_name("Bystander"));
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    // A pid of 0, and text that is not a number, are reported as not found, like an unknown image
    // name, rather than refused as bad syntax.
    Case const cases[] = {
        { { "/IM", exe_name("NoSuchGame"), "/T" }, "ERROR: The process \"" + exe_name("NoSuchGame") + "\" not found.\n" },
        { { "/F", "/PID", "0", "/T" }, "ERROR: The process \"0\" not found.\n" },
        { { "/PID", "12abc" }, "ERROR: The process \"12abc\" not found.\n" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        auto run = run_taskkill(c.arguments);
        ASSERT_TRUE(run);
        EXPECT_NE(run->exit_code, 0);
        // Nothing matched, so everything goes to the error stream.
        EXPECT_EQ(run->output, "");
        EXPECT_EQ(run->errors, c.errors);
    }
    EXPECT_TRUE(bystander.is_running());
}

TEST(Taskkill, TreeForciblyTakesTheChildrenFirst)
{
    FixtureArea area;
    auto parent = start_fixture(area, Fixture::keeps_a_child, exe_name("Launcher"));
    std::vector<pid_t> tree;
    ASSERT_TRUE(eventually([&] { tree = processes_under(area.path()); return tree.size() == 2; }));
    // Of the two processes under the area, the child is whichever one is not the parent.
    pid_t child = tree[0] == static_cast<pid_t>(parent.id()) ? tree[1] : tree[0];

    auto run = run_taskkill({ "/PID", pid_text(parent), "/T", "/F" });
    ASSERT_TRUE(run);
    EXPECT_EQ(run->exit_code, 0);
    // The child's line comes before the parent's; the parent's own parent is reported as this test
    // process.
    EXPECT_EQ(run->output, "SUCCESS: The process with PID " + std::to_string(child) + " (child process of PID " + pid_text(parent) + ") has been terminated.\n"
            "SUCCESS: The process with PID " + pid_text(parent) + " (child process of PID " + std::to_string(::getpid()) + ") has been terminated.\n");
    EXPECT_TRUE(eventually([&] { return processes_under(area.path()).empty(); }));
}

TEST(Taskkill, APoliteRequestThatLeavesChildrenRunningSaysSo)
{
    FixtureArea area;
    auto parent = start_fixture(area, Fixture::keeps_a_child, exe_name("Launcher"));
    ASSERT_TRUE(running_under(area.path(), 2));

    // A polite tree request by a lower-case image name.
    auto run = run_taskkill({ "/T", "/IM", exe_name("launcher") });
    ASSERT_TRUE(run);
    // The parent is reported as not terminated because its child kept running, and the exit code
    // is non-zero.
    EXPECT_NE(run->exit_code, 0);
    EXPECT_EQ(run->errors, "ERROR: The process with PID " + pid_text(parent) + " (child process of PID " + std::to_string(::getpid())
            + ") could not be terminated.\nReason: One or more child processes of this process were still running.\n");
    // A termination signal is still reported as sent.
    EXPECT_NE(run->output.find("SUCCESS: Sent termination signal to the process with PID "), std::string::npos) << run->output;
    EXPECT_EQ(processes_under(area.path()).size(), 1u) << "the child ignores the request";
}

TEST(Taskkill, LongOutputOnBothStreamsIsReadToItsEnd)
{
    FixtureArea area;
    auto game = start_fixture(area, Fixture::runs, exe_name("Game"));
    // Far more than a pipe holds on the error stream, while the output stream also has its line.
    std::vector<std::string> arguments { "/F", "/PID", pid_text(game) };
    // 3000 missing names, each producing its own error line.
    for (int i = 0; i < 3000; ++i)
        arguments.insert(arguments.end(), { "/IM", "missing-" + std::to_string(i) + ".exe" });
    auto run = run_taskkill(arguments);
    ASSERT_TRUE(run);
    // The exit code is non-zero even though the pid was ended, because some names matched nothing.
    EXPECT_NE(run->exit_code, 0);
    EXPECT_EQ(run->output, "SUCCESS: The process with PID " + pid_text(game) + " has been terminated.\n");
    EXPECT_GT(run->errors.size(), 100'000u);
    // The last error line, for missing-2999, shows that the error stream was read to its end.
    EXPECT_TRUE(run->errors.ends_with("ERROR: The process \"missing-2999.exe\" not found.\n"));
}

}
