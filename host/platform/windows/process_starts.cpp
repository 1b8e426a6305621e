/*
 * Starts other programs for the host in several ways: detached with discarded output, elevated
 * through the shell, a command through the system's cmd.exe, or the system taskkill tool. taskkill
 * is either run to completion with its output captured or only started. Paths and command lines
 * are widened here and passed to windows::start_process. The resulting NativeProcess becomes a
 * ChildProcess, and a start failure is sorted into access denied, elevation required or other.
 */
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/windows/command_line.h"
#include "platform/windows/native_process.h"
#include "platform/windows/program_start.h"
#include "platform/windows/wide_text.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <thread>

namespace vantrel::platform {

using windows::Streams;

namespace {

// ERROR_ELEVATION_REQUIRED, which the compiler's headers may not name.
constexpr int elevation_required = 740;

Error last_error()
{
    return os_error(static_cast<int>(GetLastError()));
}

StartError start_error(Error error)
{
    // For example, a start refused because it needs elevation reports code 740 and becomes
    // ElevationRequired. Any code but these two becomes Other.
    auto failure = error.code == ERROR_ACCESS_DENIED ? StartFailure::AccessDenied
        : error.code == elevation_required          ? StartFailure::ElevationRequired
                                                    : StartFailure::Other;
    return { failure, std::move(error) };
}

std::wstring taskkill_command_line(std::vector<std::string> const& arguments)
{
    std::wstring line = L"taskkill";
    for (auto const& argument : arguments)
        line += L" " + windows::quoted_argument(windows::widen(argument));
    return line;
}

DWORD breakaway_flag(JobBreakaway breakaway)
{
    return breakaway == JobBreakaway::Yes ? CREATE_BREAKAWAY_FROM_JOB : 0;
}

Result<ChildProcess, StartError> as_child(Result<std::shared_ptr<NativeProcess>> started)
{
    // A failed start keeps its error and gains a StartFailure kind.
    if (!started)
        return start_error(started.error());
    return ChildProcess(std::move(*started));
}

// Reads a pipe to its end.
std::string read_all(HANDLE pipe)
{
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    // When every write end is closed, ReadFile fails and the loop ends. A read error ends it the
    // same way, and what was read stands.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

}

Result<ChildProcess, StartError> start_detached(std::string const& program, std::string const& working_folder, JobBreakaway breakaway)
{
    auto path = windows::widen(program);
    // The program gets a copy of the host's input and writes output and errors to the null device.
    // Its path is quoted as the first word so that a path with spaces stays one token.
    Streams streams { windows::inheritable_copy(GetStdHandle(STD_INPUT_HANDLE)), windows::inheritable_null_device(GENERIC_WRITE),
        windows::inheritable_null_device(GENERIC_WRITE) };
    return as_child(windows::start_process(path, L"\"" + path + L"\"", windows::widen(working_folder),
        DETACHED_PROCESS | breakaway_flag(breakaway), streams));
}

int start_elevated(std::string const& program, std::string const& working_folder)
{
    // The result is a pseudo-handle: above 32 means success, lower values are an error code. The
    // number is returned as it is for the caller to judge.
    auto result = ShellExecuteW(nullptr, L"runas", windows::widen(program).c_str(), nullptr,
        windows::widen(working_folder).c_str(), SW_SHOWNORMAL);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

Result<ChildProcess, StartError> start_command_processor(std::string const& command, JobBreakaway breakaway)
{
    // cmd.exe is taken by its full path in the system folder, not looked up on the search path.
    auto cmd = windows::system_tool(windows::SystemFolder::System, L"cmd.exe");
    if (!cmd)
        return start_error(cmd.error());
    // The command text goes after /C as it is: the command processor parses it itself.
    return as_child(windows::start_process(*cmd, L"\"cmd\" /C " + windows::widen(command), L"",
        DETACHED_PROCESS | breakaway_flag(breakaway), windows::host_streams()));
}

Result<ToolRun> run_taskkill(std::vector<std::string> const& arguments)
{
    auto program = windows::system_tool(windows::SystemFolder::System, L"taskkill.exe");
    if (!program)
        return program.error();
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE output_read = nullptr, output_write = nullptr, errors_read = nullptr, errors_write = nullptr;
    if (!CreatePipe(&output_read, &output_write, &inherit, 0))
        return last_error();
    // Each end is owned by a Descriptor at once, so an early return after the second pipe fails
    // still has the first pipe's ends in Descriptors.
    Descriptor output(output_read), output_end(output_write);
    if (!CreatePipe(&errors_read, &errors_write, &inherit, 0))
        return last_error();
    Descriptor errors(errors_read), errors_end(errors_write);
    // Only the tool's ends are inherited.
    SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errors_read, HANDLE_FLAG_INHERIT, 0);

    // Input from the null device means the tool never waits on the host's input.
    Streams streams { windows::inheritable_null_device(GENERIC_READ), std::move(output_end), std::move(errors_end) };
    auto started = windows::start_process(*program, taskkill_command_line(arguments), L"", 0, streams);
    // The tool holds its own copies now; with ours closed, its exit ends the pipes.
    streams = {};
    if (!started)
        return started.error();

    // Both pipes are read at once, so that a tool that fills one while the other is read never stalls.
    ToolRun run;
    // The reader captures run and errors by reference, so it must be joined before run is returned
    // or either leaves scope.
    std::thread error_reader([&] { run.errors = read_all(errors.get()); });
    run.output = read_all(output.get());
    error_reader.join();
    // The wait comes after both pipes are drained. Waiting first could stall while the tool blocks
    // writing to a full pipe.
    ChildProcess tool(std::move(*started));
    auto code = tool.wait();
    // A failed wait drops the captured output and returns only the error.
    if (!code)
        return code.error();
    run.exit_code = *code;
    return run;
}

Result<void> start_taskkill(std::vector<std::string> const& arguments)
{
    auto program = windows::system_tool(windows::SystemFolder::System, L"taskkill.exe");
    if (!program)
        return program.error();
    // Unlike run_taskkill, the tool shares the host's standard streams, and its exit code is never
    // read.
    auto started = windows::start_process(*program, taskkill_command_line(arguments), L"", 0, windows::host_streams());
    if (!started)
        return started.error();
    return {};
}

}
