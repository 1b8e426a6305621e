#pragma once

#include "support/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::platform {

using ProcessId = std::uint32_t;

// Whether a start asks to leave the job the host runs in (CREATE_BREAKAWAY_FROM_JOB on Windows).
// A system without jobs starts the program the same way either way.
enum class JobBreakaway {
    No,
    Yes,
};

// The cases of a failed start that callers treat apart.
enum class StartFailure {
    AccessDenied,      // Windows error 5; EACCES and EPERM here
    ElevationRequired, // Windows error 740; this system has no such case
    Other,
};

struct StartError {
    StartFailure failure = StartFailure::Other;
    // Its text is the system's message with " (os error N)", or the facility's own, such as
    // "program not found".
    Error error;
};

// The system's reference to one started process (defined by each system's layer).
struct NativeProcess;

// A process this one started. It runs on whatever becomes of this object or of this process;
// destroying the object only lets go of it. Once it ends it is reaped, even when nobody asks.
class ChildProcess {
public:
    explicit ChildProcess(std::shared_ptr<NativeProcess> native);
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;
    ~ChildProcess();

    ProcessId id() const;

    // Asked without waiting; false once it has ended, and when the system cannot tell.
    bool is_running() const;

    // Waits for its end with no time limit and answers its exit code (ended by a signal:
    // 128 + the signal's number, as a shell reports it).
    Result<int> wait() const;

    // Calls `ended` once with the exit code (-1 when the system cannot tell it) when the process has
    // ended: at once on this thread when it already has, else on a thread of this layer's, which
    // it must not hold long. No thread waits meanwhile.
    void when_ended(std::function<void(int exit_code)> ended) const;

private:
    std::shared_ptr<NativeProcess> m_native;
};

// Starts an application by its path, with no arguments, detached from the host (a session of its
// own here), in `working_folder`, its input the host's and its output and errors going to the null
// device. Nobody waits for it.
Result<ChildProcess, StartError> start_detached(std::string const& program, std::string const& working_folder,
    JobBreakaway breakaway);

// Hands the program to the system's elevation prompt (ShellExecute "runas" on Windows) and answers
// the system's result code: above 32 when it started. This system has no such prompt: always a
// failure code.
int start_elevated(std::string const& program, std::string const& working_folder);

// Runs one command text through the system's command processor (cmd /C on Windows, /bin/sh -c
// here), passed unchanged, detached like an application but with the host's standard streams and
// folder.
Result<ChildProcess, StartError> start_command_processor(std::string const& command, JobBreakaway breakaway);

// What a tool printed and how it ended.
struct ToolRun {
    int exit_code = 0;
    std::string output;
    std::string errors;
};

// Runs taskkill with these arguments to its end: input from the null device, output and errors
// captured and read to their end while it runs. The system's taskkill on Windows; here
// vantrel-taskkill, beside this program's own executable.
Result<ToolRun> run_taskkill(std::vector<std::string> const& arguments);

// Starts taskkill and lets it run; nobody waits for it and nobody reads what it prints.
Result<void> start_taskkill(std::vector<std::string> const& arguments);

struct RunningProcess {
    ProcessId id = 0;
    // The file name of the process's executable as the system gives it, not necessarily UTF-8.
    std::string image_name;
};

// A snapshot of the running processes that have an image name; one that has ended has none.
Result<std::vector<RunningProcess>> running_processes();

// The whole path of the executable a running process runs, in the form `resolve_path` gives: the
// system names a program started through a link after the link's target. Fails once the process
// has ended, and where the system does not tell.
Result<std::string> executable_of(ProcessId id);

}
