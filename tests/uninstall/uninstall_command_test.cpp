/*
 * Tests uninstall_app. It runs an uninstaller command through the command processor on an
 * AsyncRuntime, searches for leftover folders, and passes the list or an error to a
 * LeftoversAnswer. Recorder provides UninstallServices whose start, notify and log callbacks, like
 * the answer, append one text each to a shared list under a mutex, so the exact order of reports
 * can be checked. The answer also sets a promise the test thread waits on. The tests cover failure
 * reports, the single retry after access is denied, that the command reaches /bin/sh -c unchanged,
 * and when the search runs.
 */
#include "uninstall/uninstall_command.h"

#include "commands/async_runtime.h"
#include "private_profile.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>

using namespace vantrel;
using platform::JobBreakaway;
using platform::StartError;
using platform::StartFailure;
using test_files::PrivateProfile;
namespace fs = std::filesystem;

namespace {

using StartResult = Result<platform::ChildProcess, StartError>;

// Records what the command reports, in order, and how it answers.
class Recorder {
public:
    // start defaults to the real platform::start_command_processor; tests pass a fake to script
    // failures. Each start event records whether the start asked to break away from the job, which
    // makes the plain retry visible.
    UninstallServices services(std::function<StartResult(std::string const&, JobBreakaway)> start = platform::start_command_processor)
    {
        return {
            [this, start](std::string const& command, JobBreakaway breakaway) {
                add(std::string("start|") + (breakaway == JobBreakaway::Yes ? "breakaway|" : "plain|") + command);
                return start(command, breakaway);
            },
            [this](std::string const& title, std::string const& body) { add("notify|" + title + "|" + body); },
            [this](std::string_view level, std::string_view location, std::string_view message) {
                add("log|" + std::string(level) + "|" + std::string(location) + "|" + std::string(message));
            },
        };
    }

    LeftoversAnswer answer()
    {
        // A promise can be set only once, so each Recorder serves a single uninstall_app call; a
        // second answer would throw from set_value.
        return [this](Result<std::vector<std::string>> leftovers) {
            if (leftovers)
                add("found " + std::to_string(leftovers->size()));
            else
                add("rejected|" + leftovers.error().message);
            m_answered.set_value(std::move(leftovers));
        };
    }

    Result<std::vector<std::string>> wait_for_answer()
    {
        auto future = m_answered.get_future();
        // Gives up after 30 seconds with an Error, so a hung command fails the test instead of
        // blocking it; get_future may also be called only once.
        if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            return Error { 0, "no answer" };
        return future.get();
    }

    std::vector<std::string> events()
    {
        // Returns a copy taken under the lock, because the callbacks append from runtime threads.
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    void add(std::string event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }

    std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::promise<Result<std::vector<std::string>>> m_answered;
};

// Builds a StartResult holding a StartError of the given kind, with text as its message; the code
// 0 is not checked.
StartResult fails(StartFailure failure, std::string text)
{
    return StartError { failure, Error { 0, std::move(text) } };
}

std::string quoted(fs::path const& path)
{
    return "'" + path.string() + "'";
}

}

TEST(UninstallCommand, FailuresAreNotifiedThenLoggedThenAnswered)
{
    // starts is consumed in order by the fake start; events is the full expected sequence.
    struct Case {
        char const* what;
        std::string command;
        std::vector<StartResult> starts;
        std::vector<std::string> events;
    };
    std::string const launch = "Failed to launch uninstaller: ";
    std::vector<Case> cases;
    // A blank command makes no start attempt, and the same message is notified, logged as ERROR
    // and used for the rejection, in that order.
    cases.push_back({ "a blank command starts nothing", " \t ", {},
        { "notify|Uninstall Failed|No uninstaller command specified.", "log|ERROR|uninstall_app|No uninstaller command specified.",
            "rejected|No uninstaller command specified." } });
    cases.push_back({ "a failed start is not tried again", "setup.exe", {},
        { "start|breakaway|setup.exe", "notify|Uninstall Failed|" + launch + "program not found",
            "log|ERROR|uninstall_app|" + launch + "program not found", "rejected|" + launch + "program not found" } });
    cases.back().starts.push_back(fails(StartFailure::Other, "program not found"));
    // After AccessDenied the start is tried once more with JobBreakaway::No. The second failure's
    // message is reported and the first one's is dropped.
    cases.push_back({ "access denied: once more without leaving the job, and the second error is told", "setup.exe", {},
        { "start|breakaway|setup.exe", "start|plain|setup.exe", "notify|Uninstall Failed|" + launch + "second",
            "log|ERROR|uninstall_app|" + launch + "second", "rejected|" + launch + "second" } });
    cases.back().starts.push_back(fails(StartFailure::AccessDenied, "first"));
    cases.back().starts.push_back(fails(StartFailure::AccessDenied, "second"));

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        AsyncRuntime runtime(1, 1);
        Recorder recorder;
        std::size_t next = 0;
        // Moving out of starts returns each scripted result once; at() throws if uninstall_app
        // starts more often than the case provides.
        auto start = [&](std::string const&, JobBreakaway) { return std::move(c.starts.at(next++)); };
        uninstall_app(runtime, { c.command, "Mira", std::nullopt }, recorder.services(start), recorder.answer());
        EXPECT_FALSE(recorder.wait_for_answer());
        EXPECT_EQ(recorder.events(), c.events);
    }
}

TEST(UninstallCommand, AccessDeniedThenStartedGoesOnToTheSearch)
{
    PrivateProfile p;
    fs::create_directories(p.local() / "Mira");
    AsyncRuntime runtime(1, 1);
    Recorder recorder;
    bool denied = false;
    // std::exchange returns the old flag and sets it to true, so only the first call is denied and
    // the second runs the real command processor.
    auto start = [&](std::string const& command, JobBreakaway breakaway) {
        if (!std::exchange(denied, true))
            return fails(StartFailure::AccessDenied, "Permission denied (os error 13)");
        return platform::start_command_processor(command, breakaway);
    };
    uninstall_app(runtime, { "exit 0", "Mira", std::nullopt }, recorder.services(start), recorder.answer());
    auto found = recorder.wait_for_answer();
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, std::vector<std::string> { p.local() / "Mira" });
    // A successful run adds no notify or log events: the two starts and the answer are all that is
    // reported.
    EXPECT_EQ(recorder.events(), (std::vector<std::string> { "start|breakaway|exit 0", "start|plain|exit 0", "found 1" }));
}

TEST(UninstallCommand, TheCommandReachesTheCommandProcessorUnchangedAndItsExitCodeIsIgnored)
{
    PrivateProfile p;
    fs::create_directories(p.roaming() / "Acme/Mira");
    auto marker = p.scratch() / "arguments";
    // Blanks at both ends, quotes and a failing exit: all the command processor's own business.
    std::string command = "  cat /proc/$$/cmdline > " + quoted(marker) + "; printf '%s' \"a  b\" >> " + quoted(marker) + "; exit 3 ";
    AsyncRuntime runtime(1, 1);
    Recorder recorder;
    uninstall_app(runtime, { command, "Mira", "Acme Inc." }, recorder.services(), recorder.answer());
    auto found = recorder.wait_for_answer();
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, std::vector<std::string> { p.roaming() / "Acme/Mira" });
    // $$ is the shell's own process ID, so the marker holds the shell's NUL-separated arguments
    // followed by "a  b". The 11-byte prefix "/bin/sh", NUL, "-c", NUL is followed by the command
    // as one argument, outer blanks included. Exit 3 still leads to a search, in which "Acme Inc."
    // finds Acme/Mira.
    EXPECT_EQ(test_files::read_file(marker), std::string("/bin/sh\0-c\0", 11) + command + std::string(1, '\0') + "a  b");
}

TEST(UninstallCommand, SearchesAfterTheUninstallerHasEndedAndASecondHasPassed)
{
    PrivateProfile p;
    // Made at the uninstaller's end, later than the pause alone would wait, which only the wait
    // sees; and by a process it leaves behind, 0.4 s after it has ended, which only the pause sees.
    std::string command = "sleep 1.5; mkdir " + quoted(p.local() / "Mira Cache") + "; (sleep 0.4; mkdir "
        + quoted(p.local() / "Mira Later") + ") > /dev/null 2>&1 &";
    AsyncRuntime runtime(1, 1);
    Recorder recorder;
    uninstall_app(runtime, { command, "Mira", std::nullopt }, recorder.services(), recorder.answer());
    auto found = recorder.wait_for_answer();
    ASSERT_TRUE(found);
    // Both folders lie below one root and their order there is not specified, so the result is
    // sorted before comparing.
    std::sort(found->begin(), found->end());
    EXPECT_EQ(*found, (std::vector<std::string> { p.local() / "Mira Cache", p.local() / "Mira Later" }));
}
