// Starting programs, asking after them and ending them through the Win32 layer. Wine's taskkill
// knows no /T: its error answer is what a caller gets then.
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/windows/program_start.h"
#include "processes/launch.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace vantrel;
using namespace vantrel::platform;
using test_files::ScratchFolder;

namespace {

// The sleeper program, copied into the folder it will run in.
std::string sleeper_in(ScratchFolder const& dir)
{
    auto copy = dir / "Sleeper.exe";
    std::filesystem::copy_file(VANTREL_SLEEPER_FIXTURE, copy);
    return copy.string();
}

bool wait_for_file(std::filesystem::path const& file)
{
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
        Sleep(25);
    return std::filesystem::exists(file);
}

// The test's current folder for one scope.
class CurrentFolder {
public:
    explicit CurrentFolder(std::filesystem::path const& folder) : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_before); }

private:
    std::filesystem::path m_before;
};

std::wstring in_windows_folder(wchar_t const* name)
{
    wchar_t folder[MAX_PATH];
    UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length) + L"\\" + name;
}

}

TEST(WindowsProcesses, DetachedStartRunsInItsFolderUntilEnded)
{
    ScratchFolder dir;
    for (auto breakaway : { JobBreakaway::Yes, JobBreakaway::No }) {
        SCOPED_TRACE(breakaway == JobBreakaway::Yes ? "breakaway" : "no breakaway");
        std::filesystem::remove(dir / "started.txt");
        auto sleeper_path = sleeper_in(dir);
        auto child = start_detached(sleeper_path, dir.path().string(), breakaway);
        ASSERT_TRUE(child) << child.error().error.message;
        EXPECT_TRUE(wait_for_file(dir / "started.txt"));
        EXPECT_TRUE(child->is_running());

        auto processes = running_processes();
        ASSERT_TRUE(processes);
        auto listed = std::find_if(processes->begin(), processes->end(), [&](auto const& p) { return p.id == child->id(); });
        ASSERT_NE(listed, processes->end());
        EXPECT_EQ(listed->image_name, "Sleeper.exe");
        auto executable = executable_of(child->id());
        ASSERT_TRUE(executable) << executable.error().message;
        EXPECT_EQ(*executable, resolve_path(sleeper_path).value());

        auto killed = run_taskkill({ "/F", "/PID", std::to_string(child->id()) });
        ASSERT_TRUE(killed) << killed.error().message;
        EXPECT_EQ(killed->exit_code, 0) << killed->output << killed->errors;
        EXPECT_FALSE(killed->output.empty());
        ASSERT_TRUE(child->wait());
        EXPECT_FALSE(child->is_running());
        std::filesystem::remove(dir / "Sleeper.exe");
    }
}

TEST(WindowsProcesses, StartFailuresCarryTheSystemCode)
{
    ScratchFolder dir;
    auto program = sleeper_in(dir);
    struct Case {
        char const* what;
        std::string program;
        std::string folder;
        std::string message;
    } const cases[] = {
        { "missing program", (dir / "absent.exe").string(), dir.path().string(), "program not found" },
        { "below a file", program + "\\Below.exe", dir.path().string(), "program not found" },
        { "empty path", "", dir.path().string(), "program not found" },
        // The system's own text for a folder that is gone.
        { "missing folder", program, (dir / "gone").string(), " (os error 267)" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto failed = start_detached(c.program, c.folder, JobBreakaway::Yes);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().failure, StartFailure::Other);
        EXPECT_TRUE(failed.error().error.message.ends_with(c.message)) << failed.error().error.message;
    }
}

TEST(WindowsProcesses, CommandProcessorGetsTheTextUnchanged)
{
    ScratchFolder dir;
    auto exited = start_command_processor("exit 7", JobBreakaway::Yes);
    ASSERT_TRUE(exited) << exited.error().error.message;
    EXPECT_EQ(*exited->wait(), 7);

    auto out = dir / "out.txt";
    auto echoed = start_command_processor("echo \"a  b\" & echo %COMSPEC%> \"" + out.string() + "\"", JobBreakaway::No);
    ASSERT_TRUE(echoed);
    EXPECT_EQ(*echoed->wait(), 0);
    auto written = test_files::read_file(out);
    // Expanded by the command processor, not by us; the text's own quotes reached it.
    EXPECT_NE(written.find("cmd.exe"), std::string::npos) << written;
}

TEST(WindowsProcesses, TaskkillsErrorAnswerIsCaptured)
{
    // This taskkill has no /T: it answers with its usage and a failure code, which callers pass on.
    auto refused = run_taskkill({ "/T", "/PID", "4242" });
    ASSERT_TRUE(refused) << refused.error().message;
    EXPECT_NE(refused->exit_code, 0);
    EXPECT_FALSE(refused->output.empty() && refused->errors.empty());

    auto no_such = run_taskkill({ "/PID", "4242" });
    ASSERT_TRUE(no_such);
    EXPECT_NE(no_such->exit_code, 0);
    EXPECT_TRUE(start_taskkill({ "/PID", "4242" }));
}

// A program started with no standard streams must not have its output land in the next file it
// opens, which would take the free stream number.
TEST(WindowsProcesses, ClosedStandardStreamsGetTheNullDevice)
{
    ScratchFolder dir;
    auto file = dir / "opened.txt";
    std::wstring command_line = L"stream_fixture \"" + file.wstring() + L"\"";
    STARTUPINFOW startup { sizeof startup };
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION started {};
    ASSERT_TRUE(CreateProcessW(std::filesystem::path(VANTREL_STREAM_FIXTURE).wstring().c_str(), command_line.data(), nullptr,
        nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &started));
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(test_files::read_file(file), "");
}

// The program search would run a program named like a tool from the host's folder or the current
// folder before the system's own.
TEST(WindowsProcesses, SystemToolsComeFromTheSystemFolders)
{
    ScratchFolder dir;
    for (auto name : { "cmd.exe", "taskkill.exe", "explorer.exe" })
        std::filesystem::copy_file(VANTREL_IMPOSTOR_FIXTURE, dir / name);
    CurrentFolder here(dir.path());

    auto exited = start_command_processor("exit 7", JobBreakaway::No);
    ASSERT_TRUE(exited) << exited.error().error.message;
    EXPECT_EQ(*exited->wait(), 7);

    auto killed = run_taskkill({ "/PID", "4242" });
    ASSERT_TRUE(killed) << killed.error().message;
    EXPECT_NE(killed->exit_code, 86);
    EXPECT_FALSE(killed->output.empty() && killed->errors.empty());

    // The system's explorer would open a window that keeps Wine's desktop, and the test run's output
    // with it, alive: its path is checked instead.
    auto explorer = windows::system_tool(windows::SystemFolder::Windows, L"explorer.exe");
    ASSERT_TRUE(explorer) << explorer.error().message;
    EXPECT_EQ(*explorer, in_windows_folder(L"explorer.exe"));

    EXPECT_FALSE(std::filesystem::exists(dir / "impostor-ran.txt"));
}

// "C:" alone is the current folder on drive C, wherever that is: a program at a drive's root must
// start in the root itself. Wine cannot substitute a drive from inside; the test run's prefix gives
// one whose root is a folder of the prefix.
TEST(WindowsProcesses, AProgramAtADriveRootStartsInTheRoot)
{
    char const* drive_variable = std::getenv("VANTREL_TEST_DRIVE");
    if (!drive_variable)
        GTEST_SKIP() << "no VANTREL_TEST_DRIVE, a drive for tests to write at its root";
    std::filesystem::path root = std::string(drive_variable) + "\\";
    std::filesystem::copy_file(VANTREL_SLEEPER_FIXTURE, root / "Sleeper.exe", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directory(root / "current");
    std::filesystem::remove(root / "started.txt");
    {
        CurrentFolder here(root / "current");
        std::string folder;
        ApplicationStarter starter;
        starter.start = [&](std::string const& program, std::string const& working_folder, JobBreakaway breakaway) {
            folder = working_folder;
            return start_detached(program, working_folder, breakaway);
        };
        ActiveProcesses table;
        LaunchArgs args { "root", root.string(), std::nullopt, "Root", (root / "Sleeper.exe").string() };
        auto answer = launch_app(args, table, starter, [](std::string const&, std::string const&) {});
        EXPECT_TRUE(answer.success) << answer.error.value_or("");
        EXPECT_EQ(folder, root.string());
        EXPECT_TRUE(wait_for_file(root / "started.txt"));
        EXPECT_FALSE(std::filesystem::exists(root / "current" / "started.txt"));
        table.inspect("root", [](ChildProcess const& child) {
            (void)run_taskkill({ "/F", "/PID", std::to_string(child.id()) });
            (void)child.wait();
            return EntryVerdict::Remove;
        });
    }
    for (auto name : { "Sleeper.exe", "started.txt", "current" })
        std::filesystem::remove_all(root / name);
}
