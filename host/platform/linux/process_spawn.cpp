#include "platform/linux/process_spawn.h"

#include "platform/linux/given_environment.h"
#include "platform/linux/open_file_limit.h"
#include "platform/os_error.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace vantrel::platform {

namespace {

constexpr int program_not_found_code = ENOENT;

Error program_not_found()
{
    return Error { program_not_found_code, "program not found" };
}

bool holds_nul(std::string const& text)
{
    return text.find('\0') != std::string::npos;
}

// A path that names nothing at all; any other failure to look is left to the start to report.
bool names_nothing(std::string const& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool is_executable_file(std::string const& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// What the new process does before its program runs, all made ready beforehand: until it execs it
// shares this process's memory and this thread's stack waits, so it makes system calls only.
struct ChildPlan {
    char const* program = nullptr;
    char* const* argv = nullptr;
    char* const* environment = nullptr;
    char const* working_folder = nullptr;
    bool new_session = false;
    rlimit const* open_files = nullptr;
    int output_pipe = -1;
    int errors_pipe = -1;
    bool input_null = false;
    bool output_null = false;
    bool errors_null = false;
    int error = 0; // the errno of the step that failed, written by the new process
};

[[noreturn]] void give_up(ChildPlan& plan)
{
    plan.error = errno;
    ::_exit(127);
}

bool open_null_device(int target, int flags)
{
    int fd = ::open("/dev/null", flags);
    if (fd < 0)
        return false;
    if (fd == target)
        return true;
    bool moved = ::dup2(fd, target) == target;
    ::close(fd);
    return moved;
}

int run_child(void* argument)
{
    auto& plan = *static_cast<ChildPlan*>(argument);
    // Every signal at its default before any is let through: no handler of the host may run in
    // the new process while it shares the host's memory, and none carries over.
    struct sigaction default_action { };
    default_action.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &default_action, nullptr);
    if (plan.new_session && ::setsid() < 0)
        give_up(plan);
    // The limit the host was given, not the one it raised for itself.
    if (plan.open_files && ::setrlimit(RLIMIT_NOFILE, plan.open_files) != 0)
        give_up(plan);
    if (plan.output_pipe >= 0 && ::dup2(plan.output_pipe, STDOUT_FILENO) < 0)
        give_up(plan);
    if (plan.errors_pipe >= 0 && ::dup2(plan.errors_pipe, STDERR_FILENO) < 0)
        give_up(plan);
    if (plan.working_folder && ::chdir(plan.working_folder) != 0)
        give_up(plan);
    // Only the three standard streams pass on: a descriptor this process got without close-on-exec
    // (a pipe its starter left open, say) must not be held open by a program that outlives it.
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    // Opened once the rest is closed, so that a host that has used up its descriptors still
    // starts programs.
    if (plan.input_null && !open_null_device(STDIN_FILENO, O_RDONLY))
        give_up(plan);
    if (plan.output_null && !open_null_device(STDOUT_FILENO, O_WRONLY))
        give_up(plan);
    if (plan.errors_null && !open_null_device(STDERR_FILENO, O_WRONLY))
        give_up(plan);
    // Workers of the async runtime block every signal; a program started from one must not.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(plan.program, plan.argv, plan.environment);
    give_up(plan);
}

constexpr std::size_t child_stack_bytes = 64 * 1024;

// Starts the new process on a stack of its own, sharing this process's memory, with every signal
// blocked; this thread waits until its program runs or it gives up, and answers its id.
Result<pid_t> start_process(ChildPlan& plan)
{
    void* stack = ::mmap(nullptr, child_stack_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED)
        return os_error(errno);
    // Through the system call itself: the C library's wrapper leaves two signals of its own open.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &all, &previous, _NSIG / 8);
    pid_t pid = ::clone(run_child, static_cast<char*>(stack) + child_stack_bytes, CLONE_VM | CLONE_VFORK | SIGCHLD, &plan);
    int clone_error = errno;
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &previous, nullptr, _NSIG / 8);
    ::munmap(stack, child_stack_bytes);
    if (pid < 0)
        return os_error(clone_error);
    if (plan.error != 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
        return os_error(plan.error);
    }
    return pid;
}

struct Pipe {
    Descriptor read;
    Descriptor write;
};

Result<Pipe> make_pipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return os_error(errno);
    return Pipe { Descriptor(fds[0]), Descriptor(fds[1]) };
}

}

Result<Spawned> spawn(SpawnRequest const& request)
{
    if (holds_nul(request.program) || (request.working_folder && holds_nul(*request.working_folder)))
        return os_error(EINVAL);
    for (auto const& argument : request.argv) {
        if (holds_nul(argument))
            return os_error(EINVAL);
    }
    if (names_nothing(request.program))
        return program_not_found();
    // The child enters its working folder before it starts the program, so a relative path is
    // made whole from this process's folder first.
    auto program = request.program;
    if (request.working_folder && !program.starts_with('/')) {
        std::error_code error;
        auto here = std::filesystem::current_path(error);
        if (error)
            return os_error(error.value());
        program = (here / program).string();
    }

    ChildPlan plan;
    plan.program = program.c_str();
    plan.working_folder = request.working_folder ? request.working_folder->c_str() : nullptr;
    plan.new_session = request.session == Session::New;
    plan.open_files = given_open_file_limit();
    plan.input_null = request.input == Stream::NullDevice;
    plan.output_null = request.output == Stream::NullDevice;
    plan.errors_null = request.errors == Stream::NullDevice;
    std::optional<Pipe> output;
    std::optional<Pipe> errors;
    auto connect = [](Stream stream, std::optional<Pipe>& pipe, int& write_end) -> Result<void> {
        if (stream != Stream::Pipe)
            return {};
        auto made = make_pipe();
        if (!made)
            return made.error();
        pipe = std::move(*made);
        write_end = pipe->write.get();
        return {};
    };
    if (auto connected = connect(request.output, output, plan.output_pipe); !connected)
        return connected.error();
    if (auto connected = connect(request.errors, errors, plan.errors_pipe); !connected)
        return connected.error();

    std::vector<char*> argv;
    for (auto const& argument : request.argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // A program that finds itself by its first argument finds it from its own folder too.
    if (!argv.empty() && request.argv.front() == request.program)
        argv.front() = program.data();
    argv.push_back(nullptr);
    plan.argv = argv.data();
    plan.environment = environment_for_programs();

    auto pid = start_process(plan);
    if (!pid)
        return pid.error();
    Spawned spawned;
    spawned.pid = *pid;
    if (output)
        spawned.output = std::move(output->read);
    if (errors)
        spawned.errors = std::move(errors->read);
    return spawned;
}

Result<std::string> find_program(std::string const& name)
{
    if (name.empty() || holds_nul(name))
        return program_not_found();
    if (name.find('/') != std::string::npos)
        return is_executable_file(name) ? Result<std::string>(name) : program_not_found();
    char const* search = std::getenv("PATH");
    std::string_view folders = search ? search : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        auto colon = folders.find(':');
        auto folder = folders.substr(0, colon);
        // An empty entry is the current folder.
        std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (is_executable_file(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return program_not_found();
        folders.remove_prefix(colon + 1);
    }
}

Result<std::string> find_beside_own_executable(std::string const& name)
{
    char own[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", own, sizeof own);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof own)
        return program_not_found();
    std::string path(own, static_cast<std::size_t>(length));
    path.erase(path.rfind('/') + 1);
    path += name;
    if (!is_executable_file(path))
        return program_not_found();
    return path;
}

int exit_code_of_status(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}
