#pragma once

#include "support/scratch_folder.h"

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace vantrel::test_files {

// The fixture applications the test build makes.
struct Fixture {
    static constexpr char const* runs = VANTREL_FIXTURE_RUNS;
    static constexpr char const* ignores_sigterm = VANTREL_FIXTURE_IGNORES_SIGTERM;
    static constexpr char const* keeps_a_child = VANTREL_FIXTURE_KEEPS_A_CHILD;
    static constexpr char const* exits_at_once = VANTREL_FIXTURE_EXITS_AT_ONCE;
};

// An executable's file name that no process of another test run on this machine has: by image
// name, taskkill reaches every process of the machine.
inline std::string exe_name(std::string const& stem)
{
    return stem + "-" + std::to_string(::getpid()) + ".exe";
}

// Copies a fixture into `folder` under `name` (created as needed) and answers its path.
inline std::string install_fixture(std::filesystem::path const& folder, char const* fixture, std::string const& name)
{
    std::filesystem::create_directories(folder);
    auto target = folder / name;
    std::filesystem::copy_file(fixture, target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

// Polls until `done` holds or the time is up; answers whether it held.
inline bool eventually(std::function<bool()> const& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::string link_target(std::string const& link)
{
    std::error_code error;
    auto target = std::filesystem::read_symlink(link, error);
    return error ? std::string() : target.string();
}

// The ids of the live processes whose executable lies under `folder`.
inline std::vector<pid_t> processes_under(std::filesystem::path const& folder)
{
    std::vector<pid_t> pids;
    auto prefix = folder.string() + "/";
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
        pid_t pid = std::atoi(entry->d_name);
        if (pid > 0 && link_target("/proc/" + std::to_string(pid) + "/exe").starts_with(prefix))
            pids.push_back(pid);
    }
    if (proc)
        ::closedir(proc);
    return pids;
}

// Waits until `count` processes run from executables under `folder`: a process shows its new
// executable only once the system has fully started it.
inline bool running_under(std::filesystem::path const& folder, std::size_t count)
{
    return eventually([&] { return processes_under(folder).size() == count; });
}

// An install area whose fixture processes are all ended when the test ends, whatever it left.
class FixtureArea : public ScratchFolder {
public:
    ~FixtureArea()
    {
        for (pid_t pid : processes_under(path()))
            ::kill(pid, SIGKILL);
        eventually([this] { return processes_under(path()).empty(); });
    }
};

// The app.log of the test process, in its temporary profile.
inline std::filesystem::path test_log_file()
{
    return std::filesystem::path(std::getenv("HOME")) / "app.log";
}

// The log lines written after the mark was taken.
class LogMark {
public:
    LogMark() : m_size(read_file(test_log_file()).size()) { }
    std::string lines_since() const { return read_file(test_log_file()).substr(m_size); }

private:
    std::size_t m_size;
};

// A file of the process in /proc; empty once the process is gone, also when it goes while the file
// is read (a stream would throw then).
inline std::string read_proc_file(pid_t pid, char const* name)
{
    std::string text;
    int fd = ::open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return text;
}

// Whether the process has set SIGTERM aside: until the fixture has done so, a polite request
// still ends it.
inline bool ignores_sigterm(pid_t pid)
{
    std::string status = read_proc_file(pid, "status");
    auto line = status.find("\nSigIgn:");
    if (line == std::string::npos)
        return false;
    auto mask = std::stoull(status.substr(line + 8), nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1;
}

// Whether the process has ended: gone, or a zombie not reaped yet. Its executable leaves /proc
// before that, while the process is still on its way out and its starter still sees it run.
inline bool has_ended(pid_t pid)
{
    auto stat = read_proc_file(pid, "stat");
    auto name_end = stat.rfind(") ");
    return name_end == std::string::npos || stat.size() < name_end + 3 || stat[name_end + 2] == 'Z' || stat[name_end + 2] == 'X';
}

// Whether a process of that id exists at all, a zombie included.
inline bool process_exists(pid_t pid)
{
    return std::filesystem::exists("/proc/" + std::to_string(pid));
}

}
