#pragma once

#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vantrel::test_files {

struct Run {
    int status = -1;
    std::string output;

    int exit_code() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// This process's environment with these entries added after it (a later entry wins).
inline std::vector<std::string> inherited_environment(std::vector<std::string> const& extra = {})
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

inline std::vector<char*> c_strings(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (auto& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Starts a program (searched on this process's PATH) with exactly this environment; its standard
// output goes to `output_fd` when one is given. -1 when it cannot be started.
inline pid_t start_program(std::vector<std::string> argv, std::vector<std::string> env, int output_fd = -1,
    std::optional<std::filesystem::path> const& folder = std::nullopt)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
    if (folder)
        posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
    pid_t pid = -1;
    auto args = c_strings(argv);
    auto envp = c_strings(env);
    int error = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Runs a program to its end and collects its standard output. The program must not leave a
// process behind that holds its output open.
inline Run run_program(std::vector<std::string> argv, std::vector<std::string> env, std::optional<std::filesystem::path> const& folder = std::nullopt)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    pid_t pid = start_program(std::move(argv), std::move(env), fds[1], folder);
    ::close(fds[1]);
    Run result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, &result.status, 0);
    return result;
}

}
