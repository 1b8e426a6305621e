#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>

using namespace vantrel::test_files;

namespace {

// A private session bus, an X display for dunst, and dunst serving notifications on that bus.
class NotificationService : public ::testing::Test {
protected:
    void SetUp() override
    {
        int display_pipe[2];
        ASSERT_EQ(::pipe(display_pipe), 0);
        m_xvfb = start_program({ "Xvfb", "-displayfd", std::to_string(display_pipe[1]), "-nolisten", "tcp" }, inherited_environment());
        ::close(display_pipe[1]);
        char number[16] {};
        auto got = ::read(display_pipe[0], number, sizeof number - 1);
        ::close(display_pipe[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        m_display = ":" + std::string(number, static_cast<std::size_t>(got - (number[got - 1] == '\n')));

        // Not forked: the daemon stays our child, and its address comes through a pipe of its own.
        int bus_pipe[2];
        ASSERT_EQ(::pipe(bus_pipe), 0);
        m_bus = start_program({ "dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(bus_pipe[1]) }, inherited_environment());
        ::close(bus_pipe[1]);
        char c;
        while (::read(bus_pipe[0], &c, 1) == 1 && c != '\n')
            m_bus_address.push_back(c);
        ::close(bus_pipe[0]);
        ASSERT_FALSE(m_bus_address.empty()) << "dbus-daemon did not start";

        m_dunst = start_program({ "dunst" }, inherited_environment({ "DISPLAY=" + m_display, bus_env(), "HOME=" + m_home.path().string(), "XDG_CONFIG_HOME=" + m_home.path().string() }));
        ASSERT_GT(m_dunst, 0);
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (run_program({ "dunstctl", "count", "displayed" }, inherited_environment({ bus_env() })).exit_code() == 0)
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
        run_program({ "dunstctl", "close-all" }, inherited_environment({ bus_env() }));
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto listed = nlohmann::json::parse(run_program({ "dunstctl", "history" }, inherited_environment({ bus_env() })).output, nullptr, false);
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
    auto shown = run_program({ VANTREL_NOTIFY_PROBE, "Launch Failed", "Editor: <b>x</b> & y" }, inherited_environment({ bus_env() }));
    ASSERT_EQ(shown.exit_code(), 0);
    auto listed = history();
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    auto const& notification = listed[0];
    EXPECT_EQ(notification["appname"]["data"], "Tovalen");
    EXPECT_EQ(notification["summary"]["data"], "Launch Failed");
    EXPECT_EQ(notification["body"]["data"], "Editor: &lt;b&gt;x&lt;/b&gt; &amp; y") << "escaped, so a markup-reading service shows it literally";
}

TEST_F(NotificationService, QueuedNotificationReturnsAtOnce)
{
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Open Folder Failed", "No installation directory specified." }, inherited_environment({ bus_env() }));
    ASSERT_EQ(queued.exit_code(), 0);
    EXPECT_EQ(queued.output, "returned\n");
}

TEST(Notification, WithoutAServiceNothingFails)
{
    ScratchFolder scratch;
    std::vector<std::string> no_bus { "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (scratch / "no-bus").string() };
    EXPECT_EQ(run_program({ VANTREL_NOTIFY_PROBE, "Uninstall Failed", "No uninstaller command specified." }, inherited_environment(no_bus)).exit_code(), 1);
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Uninstall Failed", "x" }, inherited_environment(no_bus));
    EXPECT_EQ(queued.exit_code(), 0);
    EXPECT_EQ(queued.output, "returned\n");
}

}
