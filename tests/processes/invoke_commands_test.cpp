// The process commands in the host's own invoker, a process of its own per command.
#include "process_fixtures.h"
#include "support/invoke_profile.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test_files;

namespace {

// The JSON argument object for an app command, with the key and install folder under test and a
// fixed app name.
std::string args_of(std::string const& key, std::string const& folder)
{
    return Json { { "appKey", key }, { "installLocation", folder }, { "appName", "Game" } }.dump();
}

TEST(InvokeProcessCommands, ALaunchIsCountedInAnalyticsJsonAndTheInvokerDoesNotWaitForTheApp)
{
    Profile profile;
    FixtureArea area;
    auto folder = area / "Game";
    install_fixture(folder, Fixture::runs, exe_name("Game"));

    auto run = profile.invoke("launch_app", args_of("game", folder.string()));
    ASSERT_EQ(run.exit_code(), 0);
    EXPECT_EQ(run.output, "{\"success\":true,\"error\":null}\n");
    // The launched program is still running after the invoker has exited.
    EXPECT_TRUE(running_under(area.path(), 1)) << "the application outlives the invoker";
    // The launch is already stored when the invoker returns, with no playtime yet.
    auto usage = Json::parse(read_file(profile.scratch / "config" / app_identifier / "analytics.json"));
    EXPECT_EQ(usage["game"]["launch_count"], 1);
    EXPECT_EQ(usage["game"]["total_playtime_secs"], 0);

    // The invoker that launched the app has gone, so nothing tracks it and the answer comes from
    // matching its executable's name.
    EXPECT_EQ(profile.invoke("is_app_running", args_of("game", folder.string())).output, "true\n") << "untracked, by image name";
    EXPECT_EQ(profile.invoke("quit_app", args_of("game", folder.string())).output, "{\"success\":true,\"error\":null}\n");
    // Quitting takes effect apart from the command's answer, so the test waits until no process is
    // left under the area.
    EXPECT_TRUE(eventually([&] { return processes_under(area.path()).empty(); }));
    EXPECT_EQ(profile.invoke("is_app_running", args_of("game", folder.string())).output, "false\n");
}

TEST(InvokeProcessCommands, AParentThatIgnoresChildSignalsDoesNotCostQuitAppTaskkillsVerdict)
{
    Profile profile;
    FixtureArea area;
    auto folder = area / "Game";
    // Started by the test rather than the invoker, so quit_app must find it by name, and the test
    // can reap it afterwards.
    pid_t outside = start_program({ install_fixture(folder, Fixture::runs, exe_name("Game")) }, inherited_environment());
    ASSERT_TRUE(running_under(area.path(), 1));

    // As a launcher that set signal(SIGCHLD, SIG_IGN) would start it.
    auto run = profile.invoke_through({ "env", "--ignore-signal=CHLD" }, "quit_app", args_of("game", folder.string()));
    // With SIGCHLD ignored the system reaps children itself, so the invoker's wait for taskkill
    // can fail; the answer must still be success.
    EXPECT_EQ(run.output, "{\"success\":true,\"error\":null}\n");
    // waitpid returning the pid shows the program was stopped.
    EXPECT_EQ(::waitpid(outside, nullptr, 0), outside);
}

// A copy of the invoker with a taskkill of the test's making beside it, or none.
std::string invoker_beside(ScratchFolder const& folder, std::optional<std::string> taskkill_script)
{
    // A copy of the invoker in a folder of its own, so the only taskkill beside it is the test's
    // script or none.
    auto invoker = folder / "vantrel-invoke";
    std::filesystem::copy_file(VANTREL_INVOKE, invoker);
    if (taskkill_script) {
        write_file(folder / "vantrel-taskkill", "#!/bin/sh\n" + *taskkill_script);
        // The script must be executable by its owner to be run as a program.
        std::filesystem::permissions(folder / "vantrel-taskkill", std::filesystem::perms::owner_all);
    }
    return invoker.string();
}

TEST(InvokeProcessCommands, TaskkillsAnswerBecomesQuitAppsMessage)
{
    struct Case {
        std::optional<std::string> taskkill;
        std::string quit;
        std::string force_quit;
    };
    std::string const ok = "{\"success\":true,\"error\":null}";
    // Without taskkill both commands fail with the start error; a nonzero exit fails quit_app but
    // not force_quit_app; a child-process reason becomes the Force Quit hint; a clean run is
    // success.
    Case const cases[] = {
        { std::nullopt, "Failed to execute taskkill: program not found", "Failed to execute taskkill: program not found" },
        { "exit 3\n", "taskkill exited with code 3", "" },
        { "printf '\\n  ERROR: it \\377 failed.\\n' >&2; printf ' OUT:'; exit 1\n", "OUT:\n  ERROR: it \xef\xbf\xbd failed.", "" },
        { "echo 'Reason: One or more child processes of this process were still running.'; exit 255\n",
            "This application could not be closed because one or more of its child processes are still running. Please use 'Force Quit' to close it.", "" },
        { "echo 'SUCCESS: done'\n", "", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.taskkill.value_or("no taskkill"));
        Profile profile;
        ScratchFolder tools;
        auto invoker = invoker_beside(tools, c.taskkill);
        std::filesystem::create_directories(profile.scratch / "Game");
        write_file(profile.scratch / "Game" / "Game.exe", "");
        auto args = args_of("game", (profile.scratch / "Game").string());
        // An empty expected message stands for the success answer; any other becomes a failure
        // object carrying that error.
        auto answer = [](std::string const& message) {
            return message.empty() ? std::string("{\"success\":true,\"error\":null}\n") : Json { { "success", false }, { "error", message } }.dump() + "\n";
        };
        // The message is standard output followed by standard error, trimmed at both ends: " OUT:"
        // then a newline, the error line and a newline give "OUT:", a newline and the error line.
        EXPECT_EQ(profile.invoke("quit_app", args, invoker).output, answer(c.quit));
        EXPECT_EQ(profile.invoke("force_quit_app", args, invoker).output, answer(c.force_quit));
    }
}

}
