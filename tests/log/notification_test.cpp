#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>

using namespace vantrel::test_files;

namespace {

// A session bus of our own; the daemon stays our child.
class PrivateBus {
public:
    PrivateBus()
    {
        int address_pipe[2];
        if (::pipe(address_pipe) != 0)
            return;
        m_daemon = start_program({ "dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(address_pipe[1]) }, inherited_environment());
        ::close(address_pipe[1]);
        char c;
        while (::read(address_pipe[0], &c, 1) == 1 && c != '\n')
            m_address.push_back(c);
        ::close(address_pipe[0]);
    }
    ~PrivateBus()
    {
        if (m_daemon > 0) {
            ::kill(m_daemon, SIGTERM);
            ::waitpid(m_daemon, nullptr, 0);
        }
    }
    PrivateBus(PrivateBus const&) = delete;
    PrivateBus& operator=(PrivateBus const&) = delete;

    bool up() const { return !m_address.empty(); }
    std::string env() const { return "DBUS_SESSION_BUS_ADDRESS=" + m_address; }
    std::string const& address() const { return m_address; }

private:
    pid_t m_daemon = -1;
    std::string m_address;
};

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

        ASSERT_TRUE(m_bus.up()) << "dbus-daemon did not start";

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
        for (pid_t pid : { m_dunst, m_xvfb }) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

    std::string bus_env() const { return m_bus.env(); }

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
    PrivateBus m_bus;
    std::string m_display;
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

TEST_F(NotificationService, QueuedNotificationsAreShownInCallOrder)
{
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Open Folder Failed", "No installation directory specified.", "Launch Failed",
                                  "Editor: Could not find application executable. Please try opening the folder directly." },
        inherited_environment({ bus_env() }));
    ASSERT_EQ(queued.exit_code(), 0);
    EXPECT_EQ(queued.output, "returned\n");
    auto listed = history();
    ASSERT_EQ(listed.size(), 2u) << listed.dump();
    EXPECT_EQ(listed[1]["summary"]["data"], "Open Folder Failed") << "history lists the newest first";
    EXPECT_EQ(listed[0]["summary"]["data"], "Launch Failed");
}

// A service that takes the call and never answers holds a direct call for 25 s; a queued one never.
TEST(Notification, HungServiceNeverHoldsTheCaller)
{
    ScratchFolder scratch;
    PrivateBus bus;
    ASSERT_TRUE(bus.up());
    auto marker = scratch / "service";
    pid_t service = start_program({ "/usr/bin/python3", VANTREL_HUNG_SERVICE, bus.address(), marker.string() }, inherited_environment());
    ASSERT_GT(service, 0);
    for (int attempt = 0; attempt < 100 && read_file(marker).find("ready") == std::string::npos; ++attempt)
        ::usleep(50'000);
    ASSERT_NE(read_file(marker).find("ready"), std::string::npos) << "the hung service did not come up";

    auto started = std::chrono::steady_clock::now();
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Launch Failed", "x" }, inherited_environment({ bus.env() }));
    auto waited = std::chrono::steady_clock::now() - started;
    ::kill(service, SIGTERM);
    ::waitpid(service, nullptr, 0);

    EXPECT_EQ(queued.exit_code(), 0);
    EXPECT_EQ(queued.output, "returned\n");
    EXPECT_NE(read_file(marker), "ready\n") << "a call reached the service, which held it";
    EXPECT_LT(waited, std::chrono::seconds(20)) << "the caller waited for the hung service";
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
