#include "platform/linux/native_process.h"
#include "platform/linux/process_spawn.h"
#include "platform/os_error.h"
#include "platform/process.h"

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel::platform {

namespace {

// ShellExecute's SE_ERR_ACCESSDENIED: the answer of a system that cannot raise a program's rights.
constexpr int elevation_unavailable = 5;

constexpr char const* taskkill_program = "vantrel-taskkill";

StartError start_error(Error error)
{
    bool denied = error.code == EACCES || error.code == EPERM;
    return { denied ? StartFailure::AccessDenied : StartFailure::Other, std::move(error) };
}

Result<ChildProcess, StartError> start_child(SpawnRequest const& request)
{
    auto spawned = spawn(request);
    if (!spawned)
        return start_error(spawned.error());
    // Started is started: what follows cannot fail.
    return adopt_child(spawned->pid);
}

// Reads both pipes to their end at once, so that a tool that fills one while the other is read
// never stalls.
Result<void> read_to_end(Descriptor const& output, Descriptor const& errors, ToolRun& run)
{
    pollfd streams[2] = { { output.get(), POLLIN, 0 }, { errors.get(), POLLIN, 0 } };
    std::string* texts[2] = { &run.output, &run.errors };
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (::poll(streams, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0)
                continue;
            ssize_t n = ::read(streams[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // The end, or an error that ends it all the same; poll skips a negative descriptor.
            streams[i].fd = -1;
            --open;
        }
    }
    return {};
}

}

Result<ChildProcess, StartError> start_detached(std::string const& program, std::string const& working_folder, JobBreakaway)
{
    SpawnRequest request;
    request.program = program;
    request.argv = { program };
    request.working_folder = working_folder;
    request.output = Stream::NullDevice;
    request.errors = Stream::NullDevice;
    request.session = Session::New;
    return start_child(request);
}

int start_elevated(std::string const&, std::string const&)
{
    return elevation_unavailable;
}

Result<ChildProcess, StartError> start_command_processor(std::string const& command, JobBreakaway)
{
    SpawnRequest request;
    request.program = "/bin/sh";
    request.argv = { "/bin/sh", "-c", command };
    request.session = Session::New;
    return start_child(request);
}

namespace {

// taskkill beside our own executable, with its arguments; its input is the null device.
Result<SpawnRequest> taskkill_request(std::vector<std::string> const& arguments)
{
    auto program = find_beside_own_executable(taskkill_program);
    if (!program)
        return program.error();
    SpawnRequest request;
    request.program = *program;
    request.argv = { *program };
    request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
    request.input = Stream::NullDevice;
    return request;
}

}

Result<ToolRun> run_taskkill(std::vector<std::string> const& arguments)
{
    auto built = taskkill_request(arguments);
    if (!built)
        return built.error();
    auto request = std::move(*built);
    request.output = Stream::Pipe;
    request.errors = Stream::Pipe;
    auto spawned = spawn(request);
    if (!spawned)
        return spawned.error();
    ToolRun run;
    auto read = read_to_end(spawned->output, spawned->errors, run);
    // A tool left with unread output must not stay blocked on it while it is waited for.
    spawned->output = Descriptor();
    spawned->errors = Descriptor();
    int status = 0;
    while (::waitpid(spawned->pid, &status, 0) < 0) {
        if (errno != EINTR)
            return os_error(errno);
    }
    if (!read)
        return read.error();
    run.exit_code = exit_code_of_status(status);
    return run;
}

Result<void> start_taskkill(std::vector<std::string> const& arguments)
{
    auto built = taskkill_request(arguments);
    if (!built)
        return built.error();
    auto request = std::move(*built);
    // A windowed host has no console for it to write to; here its lines must not land in the
    // host's own output.
    request.output = Stream::NullDevice;
    request.errors = Stream::NullDevice;
    auto started = start_child(request);
    if (!started)
        return started.error().error;
    return {};
}

}
