// is_app_running for an untracked application among 500 running processes (the interface asks
// every 1,500 ms on the UI thread), and launch_app until it answers that the program started. Each
// is set beside a reference measured in the same run: the bare walk over /proc and the bare start.
#include "platform/process.h"
#include "processes/process_commands.h"
#include "support/dispatch_host.h"
#include "usage/analytics_manager.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace vantrel;

namespace {

constexpr std::size_t wanted_processes = 500;

std::filesystem::path scratch_folder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
}

// Enough sleeping processes that the machine runs at least 500, ended with the run.
class Crowd {
public:
    Crowd()
    {
        auto running = platform::running_processes();
        std::size_t have = running ? running->size() : 0;
        char program[] = "/bin/sleep";
        char seconds[] = "3600";
        char* argv[] = { program, seconds, nullptr };
        for (; have < wanted_processes; ++have) {
            pid_t pid = 0;
            if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0)
                m_pids.push_back(pid);
        }
    }
    ~Crowd()
    {
        for (pid_t pid : m_pids)
            ::kill(pid, SIGKILL);
        for (pid_t pid : m_pids)
            ::waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> m_pids;
};

// An install folder whose main executable is a copy of /bin/true under an .exe name.
struct Install {
    std::filesystem::path folder = scratch_folder() / "Bench";
    Install()
    {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file("/bin/true", folder / "BenchGame.exe");
    }
    ~Install() { std::filesystem::remove_all(folder.parent_path()); }
    Json args(std::string const& key) const
    {
        return { { "appKey", key }, { "installLocation", folder.string() }, { "appName", "Bench Game" } };
    }
};

struct Host {
    std::filesystem::path usage = scratch_folder();
    test_files::DispatchHost dispatch;
    Host()
    {
        dispatch.state.active_processes = std::make_shared<ActiveProcesses>();
        dispatch.state.analytics_manager = load_analytics(usage / "analytics.json");
    }
    ~Host() { std::filesystem::remove_all(usage); }
};

void report_processes(benchmark::State& state)
{
    auto running = platform::running_processes();
    state.counters["processes"] = running ? static_cast<double>(running->size()) : 0;
}

void IsAppRunningUntracked(benchmark::State& state)
{
    Crowd crowd;
    Install install;
    Host host;
    auto args = install.args("untracked");
    for (auto _ : state)
        benchmark::DoNotOptimize(host.dispatch.call("is_app_running", args));
    report_processes(state);
}
BENCHMARK(IsAppRunningUntracked)->Unit(benchmark::kMillisecond);

// Reference: the process snapshot alone, as the running test takes it.
void ProcessSnapshot(benchmark::State& state)
{
    Crowd crowd;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::running_processes());
    report_processes(state);
}
BENCHMARK(ProcessSnapshot)->Unit(benchmark::kMillisecond);

// Reference: the least a walk over /proc can do, one link read per process.
void BareProcWalk(benchmark::State& state)
{
    Crowd crowd;
    for (auto _ : state) {
        DIR* proc = ::opendir("/proc");
        char target[4096];
        std::size_t links = 0;
        while (dirent* entry = ::readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            auto link = std::string("/proc/") + entry->d_name + "/exe";
            links += ::readlink(link.c_str(), target, sizeof target) > 0;
        }
        ::closedir(proc);
        benchmark::DoNotOptimize(links);
    }
    report_processes(state);
}
BENCHMARK(BareProcWalk)->Unit(benchmark::kMillisecond);

// Reference: the detached start alone, of the same program.
void StartDetached(benchmark::State& state)
{
    Install install;
    auto program = (install.folder / "BenchGame.exe").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::start_detached(program, install.folder.string(), platform::JobBreakaway::Yes));
}
BENCHMARK(StartDetached)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

void LaunchAppToStarted(benchmark::State& state)
{
    Install install;
    Host host;
    auto args = install.args("launched");
    for (auto _ : state)
        benchmark::DoNotOptimize(host.dispatch.call("launch_app", args));
}
// A few hundred launches, all answered before the first monitor check (3 s) of any of them.
BENCHMARK(LaunchAppToStarted)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

}

BENCHMARK_MAIN();
