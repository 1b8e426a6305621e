/*
 * Tests for the platform process functions: starting a detached program, starting an elevated one,
 * running a command through the command processor, listing running processes, and finding a
 * process's executable. Started children are checked through their entries under /proc: the
 * command line, the working folder, the descriptor links and the session id. Fixture programs are
 * installed in a FixtureArea, whose destructor kills whatever fixture processes are still running,
 * so a failed assertion leaves none behind. Failures are checked for both their StartFailure case
 * and the system's error text with its number.
 */
#include "platform/file_system.h"
#include "platform/process.h"
#include "process_fixtures.h"
#include "support/run_program.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

using namespace vantrel;
using namespace vantrel::platform;
using namespace vantrel::test_files;

namespace {

// Takes a fresh listing on every call and answers nothing when the listing fails or no entry has
// the id. Otherwise it answers a copy of the matching entry.
std::optional<RunningProcess> find_running(ProcessId id)
{
    auto processes = running_processes();
    if (!processes)
        return std::nullopt;
    auto it = std::find_if(processes->begin(), processes->end(), [id](auto const& p) { return p.id == id; });
    if (it == processes->end())
        return std::nullopt;
    return *it;
}

std::string proc_entry(ProcessId id, std::string const& entry)
{
    return "/proc/" + std::to_string(id) + "/" + entry;
}

TEST(StartDetached, StartsTheProgramAloneInItsFolderWithOutputToTheNullDevice)
{
    FixtureArea area;
    auto program = install_fixture(area / "Game", Fixture::runs, "Game.exe");
    auto work = area / "work";
    std::filesystem::create_directories(work);

    auto child = start_detached(program, work.string(), JobBreakaway::Yes);
    ASSERT_TRUE(child) << child.error().error.message;
    EXPECT_TRUE(child->is_running());
    // The command line shows once the new program has been set up.
    EXPECT_TRUE(eventually([&] { return read_file(proc_entry(child->id(), "cmdline")) == program + std::string(1, '\0'); }))
        << "the path is the only argument";
    // The child's working folder is the one passed in, its output and error go to /dev/null, and
    // its input is whatever the test process has as input.
    EXPECT_EQ(link_target(proc_entry(child->id(), "cwd")), work.string());
    EXPECT_EQ(link_target(proc_entry(child->id(), "fd/1")), "/dev/null");
    EXPECT_EQ(link_target(proc_entry(child->id(), "fd/2")), "/dev/null");
    EXPECT_EQ(link_target(proc_entry(child->id(), "fd/0")), link_target("/proc/self/fd/0")) << "input is the host's";
    // A session id equal to the process id means the child leads a session of its own.
    EXPECT_EQ(::getsid(static_cast<pid_t>(child->id())), static_cast<pid_t>(child->id())) << "a session of its own";
    auto listed = find_running(child->id());
    ASSERT_TRUE(listed);
    // The image name is the executable's file name alone, without its folder.
    EXPECT_EQ(listed->image_name, "Game.exe");
}

TEST(StartDetached, AnEndedChildIsReapedWhetherOrNotItsHandleIsHeld)
{
    FixtureArea area;
    auto program = install_fixture(area / "Game", Fixture::runs, "Game.exe");

    // process_exists also counts zombies, so the process vanishing from /proc shows that the
    // killed child was reaped while its handle still lived.
    auto held = start_detached(program, (area / "Game").string(), JobBreakaway::Yes);
    ASSERT_TRUE(held);
    pid_t held_pid = static_cast<pid_t>(held->id());
    ASSERT_EQ(::kill(held_pid, SIGKILL), 0);
    EXPECT_TRUE(eventually([&] { return !process_exists(held_pid); })) << "no zombie while the handle lives";
    EXPECT_FALSE(held->is_running());

    pid_t dropped_pid = 0;
    {
        // The handle is destroyed at the closing brace; the next check shows that the process
        // outlives it.
        auto dropped = start_detached(program, (area / "Game").string(), JobBreakaway::Yes);
        ASSERT_TRUE(dropped);
        dropped_pid = static_cast<pid_t>(dropped->id());
    }
    EXPECT_TRUE(process_exists(dropped_pid)) << "letting go of the handle does not end the process";
    ::kill(dropped_pid, SIGKILL);
    EXPECT_TRUE(eventually([&] { return !process_exists(dropped_pid); }));

    // The same reaping must happen for a child that ends by itself, started with JobBreakaway::No.
    auto quick = start_detached(install_fixture(area / "Quick", Fixture::exits_at_once, "Quick.exe"), (area / "Quick").string(), JobBreakaway::No);
    ASSERT_TRUE(quick);
    EXPECT_TRUE(eventually([&] { return !quick->is_running(); }));
    EXPECT_TRUE(eventually([&] { return !process_exists(static_cast<pid_t>(quick->id())); }));
}

TEST(StartDetached, FailuresCarryTheSystemsTextAndTheirCase)
{
    ScratchFolder folder;
    auto not_executable = folder / "Plain.exe";
    write_file(not_executable, "#!/bin/sh\n");
    auto no_format = folder / "Text.exe";
    write_file(no_format, "just text\n");
    std::filesystem::permissions(no_format, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder / "Folder.exe");

    struct Case {
        std::string program;
        std::string working_folder;
        StartFailure failure;
        std::string text;
    };
    std::string here = folder.path().string();
    // A script without execute permission and a folder both fail as AccessDenied with error 13. An
    // executable file of no known format fails with 8, and a working folder that does not exist
    // fails with 2. A missing file, a path that passes through a file, and an empty path all give
    // "program not found", and a path holding a NUL byte fails with 22.
    Case const cases[] = {
        { not_executable.string(), here, StartFailure::AccessDenied, "Permission denied (os error 13)" },
        { (folder / "Folder.exe").string(), here, StartFailure::AccessDenied, "Permission denied (os error 13)" },
        { no_format.string(), here, StartFailure::Other, "Exec format error (os error 8)" },
        { (folder / "Missing.exe").string(), here, StartFailure::Other, "program not found" },
        { (folder / "Plain.exe" / "Below.exe").string(), here, StartFailure::Other, "program not found" },
        { "", here, StartFailure::Other, "program not found" },
        { no_format.string() + std::string(1, '\0') + "x", here, StartFailure::Other, "Invalid argument (os error 22)" },
        { no_format.string(), (folder / "gone").string(), StartFailure::Other, "No such file or directory (os error 2)" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.program);
        auto started = start_detached(c.program, c.working_folder, JobBreakaway::Yes);
        // ASSERT stops the case before error() would be read from a successful start.
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().failure, c.failure);
        EXPECT_EQ(started.error().error.message, c.text);
    }
}

TEST(StartDetached, AScriptWithAnInterpreterLineRuns)
{
    ScratchFolder folder;
    auto script = folder / "Script.exe";
    auto marker = folder / "marker";
    // The #! line makes the script run through /bin/sh even though it is named .exe; the marker
    // file proves that it ran.
    write_file(script, "#!/bin/sh\necho ran > '" + marker.string() + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    auto child = start_detached(script.string(), folder.path().string(), JobBreakaway::Yes);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->wait().value(), 0);
    EXPECT_EQ(read_file(marker), "ran\n");
}

TEST(StartElevated, ThisSystemAnswersAFailureCode)
{
    EXPECT_LE(start_elevated("/bin/true", "/"), 32);
}

TEST(CommandProcessor, RunsTheTextUnchangedAndTellsItsExitCode)
{
    ScratchFolder folder;
    auto marker = folder / "out";
    struct Case {
        std::string command;
        int exit_code;
    };
    // The command text goes to the shell unchanged, so "a b" stays one argument. The shell that
    // kills itself with SIGTERM reports 128 plus the signal number as its exit code.
    Case const cases[] = {
        { "exit 7", 7 },
        { "printf '%s|' \"a b\" c > '" + marker.string() + "'; exit 0", 0 },
        { "kill -TERM $$", 128 + SIGTERM },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.command);
        auto child = start_command_processor(c.command, JobBreakaway::Yes);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->wait().value(), c.exit_code);
        EXPECT_FALSE(child->is_running());
        // A second wait on an ended child must give the same code again.
        EXPECT_EQ(child->wait().value(), c.exit_code) << "asked again, the same answer";
    }
    // Only the second case writes the marker, so it is checked once after the loop.
    EXPECT_EQ(read_file(marker), "a b|c|");
}

TEST(RunningProcesses, ImageNamesAreTheExecutablesFileNames)
{
    FixtureArea area;
    struct Case {
        std::string name;
        bool deleted;
    };
    // The long name exceeds the fifteen characters the kernel keeps as a process name. The removed
    // executable must be listed without the suffix its /proc link gains, while a real name that
    // ends in "(deleted)" must be kept as it is. The non-ASCII bytes must come back byte for byte.
    Case const cases[] = {
        { "A Long Application Name Beyond Fifteen.exe", false },
        { "Removed.exe", true },
        { "Tool (deleted)", false },
        { "\xc3\x89" "diteur \xff" ".exe", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto program = install_fixture(area / "apps", Fixture::runs, c.name);
        auto child = start_detached(program, area.path().string(), JobBreakaway::Yes);
        ASSERT_TRUE(child);
        // Removing the file after the start leaves the process running an executable that has been
        // deleted.
        if (c.deleted)
            std::filesystem::remove(program);
        auto listed = find_running(child->id());
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->image_name, c.name);
    }
}

TEST(RunningProcesses, TheExecutableIsTheFileThatRunsReachedThroughAnyLink)
{
    FixtureArea area;
    auto program = install_fixture(area / "apps" / "lib", Fixture::runs, "real-binary");
    // The relative link Tool.exe points to lib/real-binary in the same apps folder.
    std::filesystem::create_symlink("lib/real-binary", area / "apps" / "Tool.exe");
    auto child = start_detached((area / "apps" / "Tool.exe").string(), area.path().string(), JobBreakaway::Yes);
    ASSERT_TRUE(child);
    ASSERT_TRUE(eventually([&] {
        auto listed = find_running(child->id());
        return listed && listed->image_name == "real-binary";
    })) << "the system names it after the target";
    auto executable = executable_of(child->id());
    ASSERT_TRUE(executable) << executable.error().message;
    // executable_of answers the link's resolved target, not the path the program was started by.
    EXPECT_EQ(*executable, resolve_path(program).value());

    ::kill(static_cast<pid_t>(child->id()), SIGKILL);
    ASSERT_TRUE(child->wait());
    // Once the child has been waited for, no executable can be found for its id.
    EXPECT_FALSE(executable_of(child->id())) << "an ended process runs nothing";
}

// Started by the test itself with its own first argument; reaped by the caller.
pid_t start_with_first_word(std::string const& program, std::string first_word)
{
    // The program's path is replaced by first_word as the only argument, so the command line names
    // something other than the executable.
    char* argv[] = { first_word.data(), nullptr };
    pid_t pid = -1;
    return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

TEST(RunningProcesses, AnUnreadableExecutableFallsBackToTheCommandLinesFirstWord)
{
    FixtureArea area;
    auto program = install_fixture(area / "apps", Fixture::runs, "Real.exe");
    struct Case {
        std::string first_word;
        std::string fallback;
    };
    // The fallback is the file name of the first word: "/elsewhere/Shown Name.exe" gives "Shown
    // Name.exe", and a bare word is kept whole.
    Case const cases[] = {
        { "/elsewhere/Shown Name.exe", "Shown Name.exe" },
        { "bare-word", "bare-word" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.first_word);
        pid_t pid = start_with_first_word(program, c.first_word);
        ASSERT_GT(pid, 0);
        // Run as the test's own user, the name still comes from the executable, not from the first
        // word.
        EXPECT_EQ(find_running(static_cast<ProcessId>(pid))->image_name, "Real.exe");
        // Another user may not read the executable link of the superuser's process.
        int code = run_unprivileged([&] {
            auto listed = find_running(static_cast<ProcessId>(pid));
            return listed && listed->image_name == c.fallback ? 0 : 1;
        });
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The child is killed and reaped before the result is checked, so it never outlives the
        // case.
        EXPECT_EQ(code, 0);
    }
}

TEST(RunningProcesses, EndedProcessesAreLeftOut)
{
    // The forked child exits at once and is not reaped, so it stays a zombie.
    pid_t zombie = ::fork();
    if (zombie == 0)
        ::_exit(0);
    ASSERT_GT(zombie, 0);
    // In /proc stat the state letter follows the closing parenthesis of the name; Z marks a
    // zombie.
    ASSERT_TRUE(eventually([&] { return read_proc_file(zombie, "stat").find(") Z ") != std::string::npos; }));
    EXPECT_FALSE(find_running(static_cast<ProcessId>(zombie)));
    ::waitpid(zombie, nullptr, 0);
    // After the reap, the test's own running process must still be listed.
    EXPECT_TRUE(find_running(static_cast<ProcessId>(::getpid())));
}

}
