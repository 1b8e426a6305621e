/*
 * Checks the launch_app command of a ProcessHost. It covers which executable in the install folder
 * is started and from which working folder, how the child is tracked in the process table, and how
 * a monitor counts the launch. It also covers what is answered and logged when no program is found
 * or the system refuses to start one. A ScriptedStarter stands in for the real start to drive the
 * elevation and no-breakaway retry paths. Other cases cover a second launch under one key, a
 * poisoned process table and an argument of the wrong type.
 */
#include "process_host.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test_files;
using platform::ChildProcess;
using platform::JobBreakaway;
using platform::StartError;
using platform::StartFailure;

namespace {

// Executable file names of the processes under the area, read from each /proc/<pid>/exe link and
// sorted, so a check does not depend on process order.
std::vector<std::string> running_executables(FixtureArea const& area)
{
    std::vector<std::string> names;
    for (pid_t pid : processes_under(area.path()))
        names.push_back(std::filesystem::path(link_target("/proc/" + std::to_string(pid) + "/exe")).filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LaunchApp, StartsTheMainExecutableTracksItAndCountsTheLaunch)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    // Unrelated to the name, so the main choice is one file whatever order the folder lists them in.
    install_fixture(folder, Fixture::exits_at_once, "Tool.exe");

    EXPECT_EQ(p.call("launch_app", app_args("game", folder)), success());
    EXPECT_TRUE(eventually([&] { return running_executables(p.area) == std::vector<std::string> { exe_name("Game") }; }));
    EXPECT_TRUE(p.is_tracked("game"));
    // The launch is counted by a monitor that runs apart from the call, so the test waits for the
    // count rather than reading it at once.
    EXPECT_TRUE(eventually([&] { return p.store().record("game").launch_count == 1; }));
    EXPECT_TRUE(p.store().record("game").last_launched.has_value());
}

TEST(LaunchApp, AnExistingExePathIsStartedAndAnUnusableOneFallsBackSilently)
{
    struct Case {
        std::string exe_path; // below the install folder; none at all when empty
        std::string started;
    };
    // An exePath is used only when it names an existing file below the folder: the folder itself,
    // a missing file, an empty value and a path with an embedded zero all fall back to the main
    // executable.
    Case const cases[] = {
        { "/" + exe_name("Tool"), exe_name("Tool") },
        { "/", exe_name("Game") },
        { "/" + exe_name("Missing"), exe_name("Game") },
        { "", exe_name("Game") },
        { "/" + exe_name("Tool") + std::string(1, '\0'), exe_name("Game") },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.exe_path);
        ProcessHost p;
        auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
        install_fixture(folder, Fixture::runs, exe_name("Tool"));
        auto args = app_args("game", folder);
        // folder + exe_path joins as strings, so each case's leading slash supplies the separator;
        // an empty case gives an empty exePath.
        args["exePath"] = c.exe_path.empty() ? std::string() : folder + c.exe_path;
        LogMark log;
        EXPECT_EQ(p.call("launch_app", args), success());
        EXPECT_TRUE(eventually([&] { return running_executables(p.area) == std::vector<std::string> { c.started }; }));
        // Falling back writes nothing to the log.
        EXPECT_EQ(log.lines_since(), "");
    }
}

TEST(LaunchApp, ARelativeExePathIsTakenFromTheHostsFolder)
{
    struct Case {
        std::string exe_path; // from the area, the host's folder
        std::string working_folder; // the started program's, below the area
    };
    // A relative exePath is resolved from the current folder, and the program starts in its own
    // file's folder; a bare name therefore starts in the area itself.
    Case const cases[] = {
        { "Game/sub/" + exe_name("Tool"), "Game/sub" },
        { "./Game/" + exe_name("Tool"), "Game" },
        { exe_name("Tool"), "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.exe_path);
        ProcessHost p;
        auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
        // Tool is installed where the relative path points; the parent_path of a bare name is
        // empty, so it lands in the area.
        install_fixture(p.area.path() / std::filesystem::path(c.exe_path).parent_path(), Fixture::runs, exe_name("Tool"));
        auto args = app_args("game", folder);
        args["exePath"] = c.exe_path;
        auto previous = std::filesystem::current_path();
        // The current folder belongs to the whole process, so it is changed only around the call
        // and restored before any ASSERT could end the test early.
        std::filesystem::current_path(p.area.path());
        auto answer = p.call("launch_app", args);
        std::filesystem::current_path(previous);

        EXPECT_EQ(answer, success());
        ASSERT_TRUE(eventually([&] { return running_executables(p.area) == std::vector<std::string> { exe_name("Tool") }; }));
        // Only Tool runs, so the first process under the area is the started one.
        auto started = processes_under(p.area.path()).at(0);
        auto expected = c.working_folder.empty() ? p.area.path() : p.area / c.working_folder;
        EXPECT_EQ(link_target("/proc/" + std::to_string(started) + "/cwd"), expected.string());
    }
}

TEST(LaunchApp, NoExecutableIsReportedAndLogged)
{
    ProcessHost p;
    std::filesystem::create_directories(p.area / "Empty");
    LogMark log;
    auto message = "Could not find application executable. Please try opening the folder directly.";
    EXPECT_EQ(p.call("launch_app", app_args("empty", (p.area / "Empty").string(), "Empty App")), failure(message));
    EXPECT_TRUE(log.lines_since().ends_with("] [ERROR] [launch_app]: Launcher executable search failed for Empty App: " + std::string(message) + "\n"))
        << log.lines_since();
    EXPECT_FALSE(p.is_tracked("empty"));
    // Draining lets queued work finish, so a zero count means no monitor was started, not one that
    // has yet to run.
    p.host.runtime.drain();
    EXPECT_EQ(p.store().record("empty").launch_count, 0u) << "no monitor runs";
}

TEST(LaunchApp, AProgramTheSystemCannotStartIsReportedWithItsError)
{
    struct Case {
        std::string content;
        std::filesystem::perms permissions;
        std::string message;
    };
    // Both are real files: one's content is not a program format the system runs, the other is a
    // script without execute permission.
    Case const cases[] = {
        { "not a program\n", std::filesystem::perms::owner_all, "Failed to execute application: Exec format error (os error 8)" },
        // Denied twice: the second attempt's error is not the one reported, both being the same here.
        { "#!/bin/sh\n", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            "Failed to execute application: Permission denied (os error 13)" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.message);
        ProcessHost p;
        std::filesystem::create_directories(p.area / "Broken");
        write_file(p.area / "Broken" / exe_name("Broken"), c.content);
        std::filesystem::permissions(p.area / "Broken" / exe_name("Broken"), c.permissions);
        LogMark log;
        EXPECT_EQ(p.call("launch_app", app_args("broken", (p.area / "Broken").string(), "Broken")), failure(c.message));
        EXPECT_TRUE(log.lines_since().ends_with("] [ERROR] [launch_app]: Launch failed for Broken: " + c.message + "\n")) << log.lines_since();
        EXPECT_FALSE(p.is_tracked("broken"));
    }
}

// A starter whose attempts answer as the test says; a missing answer starts the program for real.
struct ScriptedStarter {
    // One answer per start attempt in call order; an empty or missing answer runs
    // platform::start_detached.
    std::vector<std::optional<StartError>> attempts;
    // What the elevation callback returns; the cases treat 42 as a started program and 5 or -3 as
    // refusals quoted in the message.
    int elevation_result = 0;
    // Every breakaway asked for, one per attempt, so the order of the retries can be checked.
    std::vector<JobBreakaway> breakaways;
    int elevations = 0;

    ApplicationStarter starter()
    {
        return {
            [this](std::string const& program, std::string const& folder, JobBreakaway breakaway) -> Result<ChildProcess, StartError> {
                // The number of earlier attempts selects this attempt's scripted answer.
                auto index = breakaways.size();
                breakaways.push_back(breakaway);
                if (index < attempts.size() && attempts[index])
                    return *attempts[index];
                return platform::start_detached(program, folder, breakaway);
            },
            [this](std::string const&, std::string const&) {
                ++elevations;
                return elevation_result;
            },
        };
    }
};

StartError error_of(StartFailure failure, std::string text)
{
    // Code 0 with the given text; the failure answers quote the text, so each case's text shows
    // which error was reported.
    return { failure, Error { 0, std::move(text) } };
}

TEST(LaunchApp, RefusedStartsTakeTheElevationAndRetryPaths)
{
    auto denied = error_of(StartFailure::AccessDenied, "Access is denied. (os error 5)");
    auto elevation = error_of(StartFailure::ElevationRequired, "The requested operation requires elevation. (os error 740)");
    struct Case {
        char const* what;
        std::vector<std::optional<StartError>> attempts;
        int elevation_result;
        Json answer;
        std::vector<JobBreakaway> breakaways;
        int elevations;
        bool tracked;
        std::uint32_t launches;
    };
    // ElevationRequired goes to elevation once and is not retried, and an elevated start counts
    // but is not tracked; AccessDenied retries once without breakaway and reports the first error
    // if that fails too; any other error is reported at once.
    Case const cases[] = {
        { "elevation refused", { elevation }, 5, failure("Failed to elevate and launch application (ShellExecute error: 5)"),
            { JobBreakaway::Yes }, 1, false, 0 },
        { "elevation refused with a negative code", { elevation }, -3,
            failure("Failed to elevate and launch application (ShellExecute error: -3)"), { JobBreakaway::Yes }, 1, false, 0 },
        { "elevated start", { elevation }, 42, success(), { JobBreakaway::Yes }, 1, false, 1 },
        { "breakaway refused, second start", { denied }, 0, success(), { JobBreakaway::Yes, JobBreakaway::No }, 0, true, 1 },
        { "breakaway refused, second refused too", { denied, error_of(StartFailure::Other, "second (os error 1)") }, 0,
            failure("Failed to execute application: Access is denied. (os error 5)"), { JobBreakaway::Yes, JobBreakaway::No }, 0, false, 0 },
        { "another error", { error_of(StartFailure::Other, "program not found") }, 0, failure("Failed to execute application: program not found"),
            { JobBreakaway::Yes }, 0, false, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedStarter scripted { c.attempts, c.elevation_result };
        ProcessHost p(quick_settings(scripted.starter()));
        auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
        EXPECT_EQ(p.call("launch_app", app_args("game", folder)), c.answer);
        EXPECT_EQ(scripted.breakaways, c.breakaways);
        EXPECT_EQ(scripted.elevations, c.elevations);
        EXPECT_EQ(p.is_tracked("game"), c.tracked);
        p.host.runtime.drain();
        EXPECT_EQ(p.store().record("game").launch_count, c.launches) << "a monitor runs for every start";
    }
}

TEST(LaunchApp, ASecondLaunchReplacesTheEntryAndTheFirstProcessRunsOnUntracked)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    // Id of the child the table holds for game, or nothing.
    auto tracked_id = [&] {
        std::optional<platform::ProcessId> id;
        p.table().inspect("game", [&](ChildProcess const& child) {
            id = child.id();
            return EntryVerdict::Keep;
        });
        return id;
    };
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    auto first = tracked_id();
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    auto second = tracked_id();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // Replacing the entry does not stop the first process, so both run under the area.
    EXPECT_TRUE(process_exists(static_cast<pid_t>(*first)));
    EXPECT_TRUE(running_under(p.area.path(), 2));
    EXPECT_TRUE(eventually([&] { return p.store().record("game").launch_count == 2; })) << "two monitors";
}

TEST(LaunchApp, APoisonedTableStillStartsAndMonitorsButTracksNothing)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    // A throw inside inspect poisons the table, as in the ActiveProcesses tests.
    EXPECT_THROW(p.table().inspect("game", [](ChildProcess const&) -> EntryVerdict { throw std::runtime_error("failed under the lock"); }),
        std::runtime_error);

    // Starting and monitoring go on without the table: the launch succeeds and is counted, but
    // neither key is tracked.
    ASSERT_EQ(p.call("launch_app", app_args("other", folder)), success());
    EXPECT_FALSE(p.is_tracked("game"));
    EXPECT_FALSE(p.is_tracked("other"));
    EXPECT_TRUE(running_under(p.area.path(), 2)) << "the second start runs, untracked";
    EXPECT_TRUE(eventually([&] { return p.store().record("other").launch_count == 1; }));
    // is_app_running answers from the image name, not from the table.
    EXPECT_EQ(p.call("is_app_running", app_args("other", folder)), true) << "by image name";
}

TEST(LaunchApp, AMistypedArgumentRejectsTheCallBeforeAnythingStarts)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    auto args = app_args("game", folder);
    // A number where a string is expected.
    args["exePath"] = 5;
    // host.call gives the raw answer: resolved is false for a rejected call, and the value is the
    // rejection text naming the field.
    auto answer = p.host.call("launch_app", args);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->resolved);
    EXPECT_NE(answer->value.get<std::string>().find("exePath"), std::string::npos);
    // The rejection comes before any start, so no process runs under the area.
    EXPECT_TRUE(processes_under(p.area.path()).empty());
}

}
