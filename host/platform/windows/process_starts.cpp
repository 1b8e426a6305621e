#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/windows/command_line.h"
#include "platform/windows/native_process.h"
#include "platform/windows/wide_text.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <thread>

namespace vantrel::platform {

namespace {

// ERROR_ELEVATION_REQUIRED, which the compiler's headers may not name.
constexpr int elevation_required = 740;

Error last_error()
{
    return os_error(static_cast<int>(GetLastError()));
}

StartError start_error(Error error)
{
    auto failure = error.code == ERROR_ACCESS_DENIED ? StartFailure::AccessDenied
        : error.code == elevation_required          ? StartFailure::ElevationRequired
                                                    : StartFailure::Other;
    return { failure, std::move(error) };
}

// A handle of this process made inheritable for one start; none when there is no such stream.
Descriptor inheritable_copy(HANDLE handle)
{
    HANDLE copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE
        || !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return {};
    return Descriptor(copy);
}

Descriptor inheritable_null_device(DWORD access)
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE device = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    return device == INVALID_HANDLE_VALUE ? Descriptor() : Descriptor(device);
}

// The three standard streams a started program gets, each an inheritable handle or none.
struct Streams {
    Descriptor input;
    Descriptor output;
    Descriptor errors;
};

Streams host_streams()
{
    return { inheritable_copy(GetStdHandle(STD_INPUT_HANDLE)), inheritable_copy(GetStdHandle(STD_OUTPUT_HANDLE)),
        inheritable_copy(GetStdHandle(STD_ERROR_HANDLE)) };
}

// Starts a program with exactly these streams: only they are inherited, none of the host's other
// handles.
Result<std::shared_ptr<NativeProcess>> start_process(std::wstring const& program, std::wstring command_line,
    std::wstring const& folder, DWORD flags, Streams const& streams)
{
    HANDLE inherited[3];
    DWORD count = 0;
    for (auto const* stream : { &streams.input, &streams.output, &streams.errors }) {
        if (stream->is_open())
            inherited[count++] = stream->get();
    }
    STARTUPINFOEXW startup {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = streams.input.get();
    startup.StartupInfo.hStdOutput = streams.output.get();
    startup.StartupInfo.hStdError = streams.errors.get();

    SIZE_T list_bytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
    auto list_memory = std::make_unique<unsigned char[]>(list_bytes);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.get());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &list_bytes))
        return last_error();
    bool listed = count == 0 || UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, count * sizeof(HANDLE), nullptr, nullptr);
    if (listed)
        startup.lpAttributeList = list;

    PROCESS_INFORMATION started {};
    bool ok = listed
        && CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, count > 0, flags | EXTENDED_STARTUPINFO_PRESENT,
            nullptr, folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &started);
    auto error = GetLastError();
    DeleteProcThreadAttributeList(list);
    if (!ok)
        return os_error(static_cast<int>(error));
    CloseHandle(started.hThread);
    return std::make_shared<NativeProcess>(started.dwProcessId, Descriptor(started.hProcess));
}

// The system's program search: the program's folder, the current folder, the system folders, PATH.
Result<std::wstring> find_program(wchar_t const* name)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = SearchPathW(nullptr, name, L".exe", static_cast<DWORD>(path.size()), path.data(), nullptr);
        if (length == 0)
            return Error { ERROR_FILE_NOT_FOUND, "program not found" };
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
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
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

}

Result<ChildProcess, StartError> start_detached(std::string const& program, std::string const& working_folder, JobBreakaway breakaway)
{
    auto path = windows::widen(program);
    Streams streams { inheritable_copy(GetStdHandle(STD_INPUT_HANDLE)), inheritable_null_device(GENERIC_WRITE),
        inheritable_null_device(GENERIC_WRITE) };
    return as_child(start_process(path, L"\"" + path + L"\"", windows::widen(working_folder),
        DETACHED_PROCESS | breakaway_flag(breakaway), streams));
}

int start_elevated(std::string const& program, std::string const& working_folder)
{
    auto result = ShellExecuteW(nullptr, L"runas", windows::widen(program).c_str(), nullptr,
        windows::widen(working_folder).c_str(), SW_SHOWNORMAL);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

Result<ChildProcess, StartError> start_command_processor(std::string const& command, JobBreakaway breakaway)
{
    auto cmd = find_program(L"cmd");
    if (!cmd)
        return start_error(cmd.error());
    // The command text goes after /C as it is: the command processor parses it itself.
    return as_child(start_process(*cmd, L"\"cmd\" /C " + windows::widen(command), L"",
        DETACHED_PROCESS | breakaway_flag(breakaway), host_streams()));
}

Result<ToolRun> run_taskkill(std::vector<std::string> const& arguments)
{
    auto program = find_program(L"taskkill");
    if (!program)
        return program.error();
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE output_read = nullptr, output_write = nullptr, errors_read = nullptr, errors_write = nullptr;
    if (!CreatePipe(&output_read, &output_write, &inherit, 0))
        return last_error();
    Descriptor output(output_read), output_end(output_write);
    if (!CreatePipe(&errors_read, &errors_write, &inherit, 0))
        return last_error();
    Descriptor errors(errors_read), errors_end(errors_write);
    // Only the tool's ends are inherited.
    SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errors_read, HANDLE_FLAG_INHERIT, 0);

    Streams streams { inheritable_null_device(GENERIC_READ), std::move(output_end), std::move(errors_end) };
    auto started = start_process(*program, taskkill_command_line(arguments), L"", 0, streams);
    // The tool holds its own copies now; with ours closed, its exit ends the pipes.
    streams = {};
    if (!started)
        return started.error();

    // Both pipes are read at once, so that a tool that fills one while the other is read never stalls.
    ToolRun run;
    std::thread error_reader([&] { run.errors = read_all(errors.get()); });
    run.output = read_all(output.get());
    error_reader.join();
    ChildProcess tool(std::move(*started));
    auto code = tool.wait();
    if (!code)
        return code.error();
    run.exit_code = *code;
    return run;
}

Result<void> start_taskkill(std::vector<std::string> const& arguments)
{
    auto program = find_program(L"taskkill");
    if (!program)
        return program.error();
    auto started = start_process(*program, taskkill_command_line(arguments), L"", 0, host_streams());
    if (!started)
        return started.error();
    return {};
}

}
