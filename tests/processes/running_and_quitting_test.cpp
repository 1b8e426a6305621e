/*
 * Tests how is_app_running, quit_app and force_quit_app choose what to ask about. An application
 * launched through the host is tracked by its child's process id. Once that child has ended, or
 * the table holding it is poisoned, the commands fall back to the image name of the folder's main
 * executable. That name is matched without regard to letter case, and for a main executable that
 * is a link it is taken from the program the link runs. Processes started with start_outside stay
 * unknown to the host, so each test kills and reaps them itself.
 */
#include "process_host.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test_files;

namespace {

// A process of that fixture started outside the host: untracked, reaped by the caller.
pid_t start_outside(std::string const& program)
{
    // The host never learns this pid, so nothing but the caller will wait on it.
    return start_program({ program }, inherited_environment());
}

TEST(IsAppRunning, ATrackedChildIsAskedAndAnEndedOneFallsBackToTheImageName)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    EXPECT_EQ(p.call("is_app_running", app_args("game", folder)), true);

    // Another copy under the same name in another case of letters, started outside the host.
    auto shouted = exe_name("GAME");
    // Upper-cases the last four characters, the extension, so the copy's name differs from the
    // main executable's only in letter case.
    shouted.replace(shouted.size() - 4, 4, ".EXE");
    auto copy = install_fixture(p.area / "Copy", Fixture::runs, shouted);
    pid_t outside = start_outside(copy);
    // Waits until both the tracked child and the copy are running, so after the kill the only
    // possible answer comes from the copy.
    ASSERT_TRUE(running_under(p.area.path(), 2));
    pid_t tracked = p.tracked_pid("game");
    ASSERT_NE(tracked, 0);
    ::kill(tracked, SIGKILL);
    EXPECT_TRUE(eventually([&] { return has_ended(tracked); }));

    // The tracked child is found ended and its entry is dropped, so the answer comes from the
    // image-name lookup finding the copy.
    EXPECT_EQ(p.call("is_app_running", app_args("game", folder)), true) << "the copy runs under the image name";
    EXPECT_FALSE(p.is_tracked("game")) << "the ended child's entry is gone";
    ::kill(outside, SIGKILL);
    ::waitpid(outside, nullptr, 0);
    // Once the copy is reaped, no process of that name is left.
    EXPECT_EQ(p.call("is_app_running", app_args("game", folder)), false);
}

TEST(IsAppRunning, TheImageNameIsTheMainExecutablesNotTheLaunchedOnes)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    install_fixture(folder, Fixture::exits_at_once, exe_name("Helper"));
    auto args = app_args("game", folder);
    // Launches a helper that exits at once in place of the main executable; is_app_running still
    // asks for Game's image name, and nothing under that name runs.
    args["exePath"] = folder + "/" + exe_name("Helper");
    ASSERT_EQ(p.call("launch_app", args), success());
    EXPECT_TRUE(eventually([&] { return p.call("is_app_running", app_args("game", folder)) == false; }));

    std::filesystem::create_directories(p.area / "Nothing");
    // A folder with no main executable answers false rather than failing.
    EXPECT_EQ(p.call("is_app_running", app_args("none", (p.area / "Nothing").string())), false) << "no main executable";
}

// An application "Tool" whose main executable is a link into its lib folder, to a program that
// is no .exe and so never the main choice; the system names its process after that program.
struct LinkedTool {
    // Installs the target under Tool/lib and puts the link beside it under the main executable's
    // name. The pid in target_name keeps unrelated processes from sharing it.
    explicit LinkedTool(ProcessHost& p)
        : folder((p.area / "Tool").string())
        , target_name("real-binary-" + std::to_string(::getpid()))
    {
        p.install("Tool/lib", Fixture::runs, target_name);
        std::filesystem::create_symlink("lib/" + target_name, p.area / "Tool" / exe_name("Tool"));
    }

    // The path through the link, which start_outside runs the way the application would be run.
    std::string link() const { return folder + "/" + exe_name("Tool"); }

    std::string folder;
    std::string target_name;
};

TEST(IsAppRunning, AMainExecutableThatIsALinkIsKnownByTheProgramItRuns)
{
    ProcessHost p;
    LinkedTool tool(p);
    auto const& folder = tool.folder;
    // Another program under the target's name is not the application.
    pid_t namesake = start_outside(install_fixture(p.area / "Other", Fixture::runs, tool.target_name));
    ASSERT_TRUE(running_under(p.area.path(), 1));
    EXPECT_EQ(p.call("is_app_running", app_args("tool", folder)), false);

    // Started through the link, the process is named after the target and is found only by
    // following the link.
    pid_t outside = start_outside(tool.link());
    ASSERT_TRUE(running_under(p.area.path(), 2));
    EXPECT_EQ(p.call("is_app_running", app_args("tool", folder)), true);
    ::kill(outside, SIGKILL);
    ::waitpid(outside, nullptr, 0);
    EXPECT_EQ(p.call("is_app_running", app_args("tool", folder)), false);
    ::kill(namesake, SIGKILL);
    ::waitpid(namesake, nullptr, 0);
}

TEST(QuitCommands, AMainExecutableThatIsALinkEndsEveryProcessOfItsProgramAndSparesItsNamesakes)
{
    // Both commands must find the linked program's processes in the same way.
    for (auto command : { "quit_app", "force_quit_app" }) {
        SCOPED_TRACE(command);
        ProcessHost p;
        LinkedTool tool(p);
        pid_t namesake = start_outside(install_fixture(p.area / "Other", Fixture::runs, tool.target_name));
        pid_t first = start_outside(tool.link());
        pid_t second = start_outside(tool.link());
        ASSERT_TRUE(running_under(p.area.path(), 3));

        EXPECT_EQ(p.call(command, app_args("tool", tool.folder)), success());
        // Both processes started through the link must end, not just the first one found.
        EXPECT_TRUE(eventually([&] { return has_ended(first) && has_ended(second); }));
        EXPECT_FALSE(has_ended(namesake)) << "another program of the target's name";
        EXPECT_EQ(p.call("is_app_running", app_args("tool", tool.folder)), false);
        // With no process of the tool left, the quit asks by the link's own image name and returns
        // the not-found error for that name.
        EXPECT_EQ(p.call("quit_app", app_args("tool", tool.folder)), failure("ERROR: The process \"" + exe_name("Tool") + "\" not found."))
            << "with nothing of it running, by its image name";
        // Kills and reaps all three, the ended ones included, because start_outside leaves reaping
        // to the caller.
        for (pid_t pid : { first, second, namesake }) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

TEST(QuitApp, ATrackedAppIsAskedByProcessIdAndItsEntryGoes)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    // A bystander under the same image name as the launched app, in another folder.
    auto bystander = install_fixture(p.area / "Copy", Fixture::runs, exe_name("Game"));
    pid_t outside = start_outside(bystander);
    ASSERT_TRUE(running_under(p.area.path(), 2));

    // The app is tracked, so the quit is sent to its process id alone.
    EXPECT_EQ(p.call("quit_app", app_args("game", folder)), success());
    EXPECT_FALSE(p.is_tracked("game"));
    EXPECT_TRUE(eventually([&] { return processes_under(p.area / "Game").empty(); }));
    EXPECT_EQ(processes_under(p.area / "Copy").size(), 1u) << "by process id, another copy is left alone";
    ::kill(outside, SIGKILL);
    ::waitpid(outside, nullptr, 0);
}

TEST(QuitApp, AnUntrackedAppIsAskedByImageNameEveryCopyOfIt)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    // The copy's name is in lower case; the image-name lookup still covers it.
    auto copy = install_fixture(p.area / "Copy", Fixture::runs, exe_name("game"));
    pid_t first = start_outside(folder + "/" + exe_name("Game"));
    pid_t second = start_outside(copy);
    ASSERT_TRUE(running_under(p.area.path(), 2));

    EXPECT_EQ(p.call("quit_app", app_args("game", folder)), success());
    // waitpid returns each pid only after that process has ended, so both copies must have been
    // ended by the one quit.
    EXPECT_EQ(::waitpid(first, nullptr, 0), first);
    EXPECT_EQ(::waitpid(second, nullptr, 0), second);
    // With both copies gone, the image name matches nothing.
    EXPECT_EQ(p.call("quit_app", app_args("game", folder)), failure("ERROR: The process \"" + exe_name("Game") + "\" not found."));
}

TEST(QuitApp, ChildProcessesThatStayRunningAskForForceQuit)
{
    ProcessHost p;
    auto folder = p.install("Launcher", Fixture::keeps_a_child, exe_name("Launcher"));
    // This fixture starts a child that keeps running after the parent is asked to end.
    ASSERT_EQ(p.call("launch_app", app_args("launcher", folder, "Launcher")), success());
    ASSERT_TRUE(running_under(p.area.path(), 2));

    // The polite quit is refused while the child runs, and the error points the user to Force
    // Quit.
    EXPECT_EQ(p.call("quit_app", app_args("launcher", folder, "Launcher")),
        failure("This application could not be closed because one or more of its child processes are still running. "
                "Please use 'Force Quit' to close it."));
    EXPECT_TRUE(p.is_tracked("launcher")) << "the entry stays";
    // One of the two processes is left after the polite request.
    EXPECT_EQ(processes_under(p.area.path()).size(), 1u);

    // Force quit ends what is left and drops the tracked entry.
    EXPECT_EQ(p.call("force_quit_app", app_args("launcher", folder, "Launcher")), success());
    EXPECT_FALSE(p.is_tracked("launcher"));
    EXPECT_TRUE(eventually([&] { return processes_under(p.area.path()).empty(); }));
}

TEST(ForceQuitApp, EndsTrackedAndUntrackedAppsAndSucceedsWhenNothingRuns)
{
    ProcessHost p;
    // The fixture ignores the termination signal, so only a forced end can stop it.
    auto folder = p.install("Stubborn", Fixture::ignores_sigterm, exe_name("Stubborn"));
    ASSERT_EQ(p.call("launch_app", app_args("stubborn", folder)), success());
    EXPECT_EQ(p.call("force_quit_app", app_args("stubborn", folder)), success());
    EXPECT_FALSE(p.is_tracked("stubborn"));
    EXPECT_TRUE(eventually([&] { return processes_under(p.area.path()).empty(); }));

    // A copy started outside the host is untracked and is reached through its image name.
    pid_t outside = start_outside(folder + "/" + exe_name("Stubborn"));
    ASSERT_TRUE(running_under(p.area.path(), 1));
    EXPECT_EQ(p.call("force_quit_app", app_args("stubborn", folder)), success());
    EXPECT_EQ(::waitpid(outside, nullptr, 0), outside);

    // Even with nothing of that name running, force quit reports success.
    EXPECT_EQ(p.call("force_quit_app", app_args("stubborn", folder)), success()) << "taskkill started is enough";
}

TEST(QuitCommands, NoMainExecutableAndNothingTrackedCannotBeIdentified)
{
    ProcessHost p;
    std::filesystem::create_directories(p.area / "Empty");
    auto args = app_args("empty", (p.area / "Empty").string());
    // Each command has its own message when there is neither a tracked entry nor a main
    // executable.
    EXPECT_EQ(p.call("quit_app", args), failure("Could not identify process to quit."));
    EXPECT_EQ(p.call("force_quit_app", args), failure("Could not identify process to force quit."));
}

TEST(QuitCommands, AnEndedTrackedChildIsNotAskedByItsOldProcessId)
{
    ProcessHost p;
    auto folder = p.install("Quick", Fixture::exits_at_once, exe_name("Quick"));
    ASSERT_EQ(p.call("launch_app", app_args("quick", folder)), success());
    pid_t quick = p.tracked_pid("quick");
    // Waits until the child has ended before quitting, so the tracked id is stale.
    ASSERT_TRUE(eventually([&] { return has_ended(quick); }));
    // Its id may name another process by now; the image name is asked instead.
    EXPECT_EQ(p.call("quit_app", app_args("quick", folder)), failure("ERROR: The process \"" + exe_name("Quick") + "\" not found."));
    EXPECT_TRUE(p.is_tracked("quick")) << "a refused quit keeps the entry";
}

TEST(QuitCommands, APoisonedTableCountsAsUntracked)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    // Throwing inside inspect leaves the table poisoned.
    EXPECT_THROW(p.table().inspect("game", [](platform::ChildProcess const&) -> EntryVerdict { throw std::runtime_error("poisoned"); }),
        std::runtime_error);
    // The poisoned table is treated as having no entry, so both the running check and the quit go
    // by image name.
    EXPECT_EQ(p.call("is_app_running", app_args("game", folder)), true);
    EXPECT_EQ(p.call("quit_app", app_args("game", folder)), success());
    EXPECT_TRUE(eventually([&] { return p.call("is_app_running", app_args("game", folder)) == false; }));
}

}
