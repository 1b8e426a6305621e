#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using vantrel::test_files::ScratchFolder;

extern char** environ;

namespace {

struct Run {
    int status = -1;
    std::string output;
};

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (auto& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Starts a program with these environment additions; its standard output goes to `output_fd`.
pid_t start(std::vector<std::string> argv, std::vector<std::string> const& extra_env, int output_fd = -1)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
    pid_t pid = -1;
    auto args = pointers(argv);
    auto envp = pointers(env);
    int error = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

Run run(std::vector<std::string> argv, std::vector<std::string> const& extra_env)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    pid_t pid = start(std::move(argv), extra_env, fds[1]);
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

int exit_code(Run const& run)
{
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// A private session bus, an X display for dunst, and dunst serving notifications on that bus.
class NotificationService : public ::testing::Test {
protected:
    void SetUp() override
    {
        int display_pipe[2];
        ASSERT_EQ(::pipe(display_pipe), 0);
        m_xvfb = start({ "Xvfb", "-displayfd", std::to_string(display_pipe[1]), "-nolisten", "tcp" }, {}, -1);
        ::close(display_pipe[1]);
        char number[16] {};
        auto got = ::read(display_pipe[0], number, sizeof number - 1);
        ::close(display_pipe[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        m_display = ":" + std::string(number, static_cast<std::size_t>(got - (number[got - 1] == '\n')));

        // Not forked: the daemon stays our child, and its address comes through a pipe of its own.
        int bus_pipe[2];
        ASSERT_EQ(::pipe(bus_pipe), 0);
        m_bus = start({ "dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(bus_pipe[1]) }, {}, -1);
        ::close(bus_pipe[1]);
        char c;
        while (::read(bus_pipe[0], &c, 1) == 1 && c != '\n')
            m_bus_address.push_back(c);
        ::close(bus_pipe[0]);
        ASSERT_FALSE(m_bus_address.empty()) << "dbus-daemon did not start";

        m_dunst = start({ "dunst" }, { "DISPLAY=" + m_display, bus_env(), "HOME=" + m_home.path().string(), "XDG_CONFIG_HOME=" + m_home.path().string() });
        ASSERT_GT(m_dunst, 0);
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (exit_code(run({ "dunstctl", "count", "displayed" }, { bus_env() })) == 0)
                return;
            ::usleep(50'000);
        }
        FAIL() << "dunst did not come up on the private bus";
    }

    void TearDown() override
    {
        for (pid_t pid : { m_dunst, m_xvfb, m_bus }) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

    std::string bus_env() const { return "DBUS_SESSION_BUS_ADDRESS=" + m_bus_address; }

    // The notifications dunst has closed, newest first, as its history lists them.
    nlohmann::json history()
    {
        run({ "dunstctl", "close-all" }, { bus_env() });
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto listed = nlohmann::json::parse(run({ "dunstctl", "history" }, { bus_env() }).output, nullptr, false);
            if (!listed.is_discarded() && !listed["data"][0].empty())
                return listed["data"][0];
            ::usleep(50'000);
        }
        return nlohmann::json::array();
    }

    ScratchFolder m_home;
    pid_t m_xvfb = -1;
    pid_t m_dunst = -1;
    pid_t m_bus = -1;
    std::string m_display;
    std::string m_bus_address;
};

TEST_F(NotificationService, ShowsUnderTheSenderNameWithTheBodyAsPlainText)
{
    auto shown = run({ VANTREL_NOTIFY_PROBE, "Launch Failed", "Editor: <b>x</b> & y" }, { bus_env() });
    ASSERT_EQ(exit_code(shown), 0);
    auto listed = history();
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    auto const& notification = listed[0];
    EXPECT_EQ(notification["appname"]["data"], "Tovalen");
    EXPECT_EQ(notification["summary"]["data"], "Launch Failed");
    EXPECT_EQ(notification["body"]["data"], "Editor: &lt;b&gt;x&lt;/b&gt; &amp; y") << "escaped, so a markup-reading service shows it literally";
}

TEST_F(NotificationService, QueuedNotificationReturnsAtOnce)
{
    auto queued = run({ VANTREL_NOTIFY_PROBE, "--queued", "Open Folder Failed", "No installation directory specified." }, { bus_env() });
    ASSERT_EQ(exit_code(queued), 0);
    EXPECT_EQ(queued.output, "returned\n");
}

TEST(Notification, WithoutAServiceNothingFails)
{
    ScratchFolder scratch;
    std::vector<std::string> no_bus { "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (scratch / "no-bus").string() };
    EXPECT_EQ(exit_code(run({ VANTREL_NOTIFY_PROBE, "Uninstall Failed", "No uninstaller command specified." }, no_bus)), 1);
    auto queued = run({ VANTREL_NOTIFY_PROBE, "--queued", "Uninstall Failed", "x" }, no_bus);
    EXPECT_EQ(exit_code(queued), 0);
    EXPECT_EQ(queued.output, "returned\n");
}

}
