#include "platform/open_file_limit.h"
#include "process_host.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vantrel;
using namespace vantrel::test_files;

namespace {

std::vector<int> open_descriptors()
{
    std::vector<int> open;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        open.push_back(std::stoi(entry.path().filename().string()));
    return open;
}

// The soft open-file limit lowered for one test so that only `spare` descriptors are free: the
// holes below the highest open one are filled meanwhile.
class LowOpenFileLimit {
public:
    explicit LowOpenFileLimit(rlim_t spare)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_given);
        auto open = open_descriptors();
        int highest = *std::max_element(open.begin(), open.end());
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
            m_fillers.push_back(fd);
            if (fd >= highest)
                break;
        }
        rlimit low = m_given;
        low.rlim_cur = static_cast<rlim_t>(m_fillers.back()) + 1 + spare;
        ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~LowOpenFileLimit()
    {
        ::setrlimit(RLIMIT_NOFILE, &m_given);
        for (int fd : m_fillers)
            ::close(fd);
    }

private:
    rlimit m_given {};
    std::vector<int> m_fillers;
};

}

// More programs run than the host may open descriptors: each start is told as it happened, each is
// still known to run, and a start that truly fails says why.
TEST(OpenFileLimit, EveryLaunchIsAnsweredAsItHappenedWhenDescriptorsRunShort)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    std::filesystem::create_directories(p.area / "Broken");
    write_file(p.area / "Broken" / exe_name("Broken"), "not a program\n");
    std::filesystem::permissions(p.area / "Broken" / exe_name("Broken"), std::filesystem::perms::owner_all);
    constexpr int launches = 40;

    LowOpenFileLimit limit(16);
    for (int i = 0; i < launches; ++i)
        EXPECT_EQ(p.call("launch_app", app_args("game" + std::to_string(i), folder)), success()) << "launch " << i;
    EXPECT_TRUE(running_under(p.area / "Game", launches));
    for (int i = 0; i < launches; ++i)
        EXPECT_TRUE(p.is_tracked("game" + std::to_string(i))) << "launch " << i;
    EXPECT_EQ(p.call("launch_app", app_args("broken", (p.area / "Broken").string(), "Broken")),
        failure("Failed to execute application: Exec format error (os error 8)"));

    for (pid_t pid : processes_under(p.area / "Game"))
        ::kill(pid, SIGKILL);
    for (int i = 0; i < launches; ++i) {
        auto key = "game" + std::to_string(i);
        EXPECT_TRUE(eventually([&] { return p.call("is_app_running", app_args(key, folder)) == false; })) << "launch " << i;
    }
}

// A child that has ended holds no descriptor of the host's, though its entry stays until asked:
// after as many launches again, no more descriptors are open than after the first round.
TEST(OpenFileLimit, AnEndedChildsDescriptorIsReleasedWhenItIsReaped)
{
    ProcessHost p;
    auto folder = p.install("Quick", Fixture::exits_at_once, exe_name("Quick"));
    auto round = [&](std::string const& name) {
        std::vector<pid_t> started;
        for (int i = 0; i < 20; ++i) {
            auto key = name + std::to_string(i);
            EXPECT_EQ(p.call("launch_app", app_args(key, folder)), success());
            started.push_back(p.tracked_pid(key));
        }
        EXPECT_TRUE(eventually([&] { return std::all_of(started.begin(), started.end(), [](pid_t pid) { return !process_exists(pid); }); }))
            << "every child is reaped";
    };
    round("first");
    auto after_first = open_descriptors().size();
    round("second");
    EXPECT_TRUE(eventually([&] { return open_descriptors().size() <= after_first; }))
        << open_descriptors().size() << " open, " << after_first << " after the first round";
    EXPECT_TRUE(p.is_tracked("second0"));
}

// The host raises its own soft limit to the hard one; a program it starts gets the limit the host
// was given. In a process of its own, whose limit it may change for good.
TEST(OpenFileLimit, TheHostRaisesItsOwnLimitAndStartedProgramsGetTheGivenOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchFolder folder;
    auto report = folder / "limit";
    auto raise_and_start = [&] {
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        if (limit.rlim_max < 200) {
            std::fprintf(stderr, "the hard limit is too low to lower the soft one below it\n");
            std::exit(0);
        }
        limit.rlim_cur = 100;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        platform::raise_open_file_limit();
        ::getrlimit(RLIMIT_NOFILE, &limit);
        if (limit.rlim_cur != limit.rlim_max) {
            std::fprintf(stderr, "not raised: %llu\n", static_cast<unsigned long long>(limit.rlim_cur));
            std::exit(1);
        }
        auto child = platform::start_command_processor("ulimit -Sn > '" + report.string() + "'", platform::JobBreakaway::No);
        auto ended = child ? child->wait() : Result<int>(Error { 0, child.error().error.message });
        if (!ended || *ended != 0) {
            std::fprintf(stderr, "the report did not run\n");
            std::exit(1);
        }
        auto given = read_file(report);
        std::fprintf(stderr, "the program got %s", given.c_str());
        std::exit(given == "100\n" ? 0 : 1);
    };
    EXPECT_EXIT(raise_and_start(), ::testing::ExitedWithCode(0), "");
}
