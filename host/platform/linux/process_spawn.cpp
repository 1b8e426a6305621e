#include "platform/linux/process_spawn.h"

#include "platform/os_error.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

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

// posix_spawn's attributes and file actions, released with this object.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(SpawnSetup const&) = delete;
    SpawnSetup& operator=(SpawnSetup const&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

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

    SpawnSetup setup;
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (request.session == Session::New)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&setup.attributes, flags);
    // Workers of the async runtime block every signal; a program started from one must not.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&setup.attributes, &signals);

    std::optional<Pipe> output;
    std::optional<Pipe> errors;
    auto connect = [&](Stream stream, int target, std::optional<Pipe>& pipe) -> Result<void> {
        if (stream == Stream::Pipe) {
            auto made = make_pipe();
            if (!made)
                return made.error();
            pipe = std::move(*made);
            posix_spawn_file_actions_adddup2(&setup.actions, pipe->write.get(), target);
        }
        return {};
    };
    if (auto connected = connect(request.output, STDOUT_FILENO, output); !connected)
        return connected.error();
    if (auto connected = connect(request.errors, STDERR_FILENO, errors); !connected)
        return connected.error();
    if (request.working_folder)
        posix_spawn_file_actions_addchdir_np(&setup.actions, request.working_folder->c_str());
    // Only the three standard streams pass on: a descriptor this process got without close-on-exec
    // (a pipe its starter left open, say) must not be held open by a program that outlives it.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    // Opened once the rest is closed, so that a host that has used up its descriptors still
    // starts programs.
    if (request.input == Stream::NullDevice)
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    for (auto [stream, target] : { std::pair { request.output, STDOUT_FILENO }, std::pair { request.errors, STDERR_FILENO } }) {
        if (stream == Stream::NullDevice)
            posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null", O_WRONLY, 0);
    }

    std::vector<char*> argv;
    for (auto const& argument : request.argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    Spawned spawned;
    int error = ::posix_spawn(&spawned.pid, request.program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0)
        return os_error(error);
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
