/*
 * Exercises notifications against real and scripted session-bus services, each on a bus of its own
 * that the tests start and stop. PrivateBus starts a dbus-daemon and reads its address from a
 * pipe. NotificationService adds an Xvfb display and a dunst instance, and reads back what dunst
 * showed through dunstctl history. FakeService runs a Python script on a private bus that either
 * hangs or answers with given capabilities, and it records each call it takes in a marker file.
 * The VANTREL_NOTIFY_PROBE program drives the code under test, showing a notification directly or
 * queuing it.
 */
#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

using namespace vantrel::test_files;

namespace {

// A session bus of our own; the daemon stays our child.
class PrivateBus {
public:
    PrivateBus()
    {
        // dbus-daemon prints its address and a newline to the descriptor number passed in
        // --print-address, here the pipe's write end.
        int address_pipe[2];
        if (::pipe(address_pipe) != 0)
            return;
        m_daemon = start_program({ "dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(address_pipe[1]) }, inherited_environment());
        ::close(address_pipe[1]);
        char c;
        // One byte at a time up to the newline; an empty address means the daemon did not start,
        // which up() reports.
        while (::read(address_pipe[0], &c, 1) == 1 && c != '\n')
            m_address.push_back(c);
        ::close(address_pipe[0]);
    }
    ~PrivateBus()
    {
        // m_daemon stays -1 when the pipe could not be made, and then nothing is killed.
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

// A private session bus, an X display for dunst, and dunst serving notifications on that bus once a
// test starts it with its configuration.
class NotificationService : public ::testing::Test {
protected:
    void SetUp() override
    {
        int display_pipe[2];
        ASSERT_EQ(::pipe(display_pipe), 0);
        // Xvfb picks a free display number and writes it to the given descriptor. The trailing
        // newline is dropped below, so "99\n" gives ":99".
        m_xvfb = start_program({ "Xvfb", "-displayfd", std::to_string(display_pipe[1]), "-nolisten", "tcp" }, inherited_environment());
        ::close(display_pipe[1]);
        char number[16] {};
        auto got = ::read(display_pipe[0], number, sizeof number - 1);
        ::close(display_pipe[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        m_display = ":" + std::string(number, static_cast<std::size_t>(got - (number[got - 1] == '\n')));

        // m_bus is a member, built before SetUp runs, so its daemon is already up or has already
        // failed.
        ASSERT_TRUE(m_bus.up()) << "dbus-daemon did not start";
    }

    // Without a configuration of its own, dunst takes the system's, which reads markup.
    void start_dunst(std::optional<std::string> const& dunstrc = std::nullopt)
    {
        if (dunstrc) {
            // With XDG_CONFIG_HOME pointed at the scratch home below, dunst reads this file as its
            // configuration.
            std::filesystem::create_directories(m_home / "dunst");
            write_file(m_home / "dunst" / "dunstrc", *dunstrc);
        }
        m_dunst = start_program({ "dunst" }, inherited_environment({ "DISPLAY=" + m_display, bus_env(), "HOME=" + m_home.path().string(), "XDG_CONFIG_HOME=" + m_home.path().string() }));
        ASSERT_GT(m_dunst, 0);
        // Up to 100 tries 50 ms apart, until dunstctl can reach dunst over the private bus.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (run_program({ "dunstctl", "count", "displayed" }, inherited_environment({ bus_env() })).exit_code() == 0)
                return;
            ::usleep(50'000);
        }
        FAIL() << "dunst did not come up on the private bus";
    }

    void TearDown() override
    {
        // dunst stops before the display it draws on; the bus daemon stops afterwards, when m_bus
        // is destroyed with the fixture.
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
        // close-all moves the shown notifications into history, which the loop then polls for up
        // to about 2.5 seconds; an empty array means none arrived.
        run_program({ "dunstctl", "close-all" }, inherited_environment({ bus_env() }));
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto listed = nlohmann::json::parse(run_program({ "dunstctl", "history" }, inherited_environment({ bus_env() })).output, nullptr, false);
            // Parse errors give a discarded value instead of throwing, and data[0] holds the list
            // of history entries.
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
    ASSERT_NO_FATAL_FAILURE(start_dunst());
    // The body carries markup characters and an ampersand, to show how it is escaped.
    auto shown = run_program({ VANTREL_NOTIFY_PROBE, "Launch Failed", "Editor: <b>x</b> & y" }, inherited_environment({ bus_env() }));
    ASSERT_EQ(shown.exit_code(), 0);
    auto listed = history();
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    auto const& notification = listed[0];
    EXPECT_EQ(notification["appname"]["data"], "Tovalen");
    EXPECT_EQ(notification["summary"]["data"], "Launch Failed");
    EXPECT_EQ(notification["body"]["data"], "Editor: &lt;b&gt;x&lt;/b&gt; &amp; y") << "escaped, so a markup-reading service shows it literally";
}

// Told not to read markup, dunst leaves "body-markup" out of its capabilities and shows the body as
// it arrives: escaping would put the entities on the screen.
TEST_F(NotificationService, AServiceWithoutBodyMarkupGetsTheTextAsItIs)
{
    ASSERT_NO_FATAL_FAILURE(start_dunst("[global]\n    markup = no\n"));
    ASSERT_EQ(run_program({ VANTREL_NOTIFY_PROBE, "Launch Failed", "Editor: <b>x</b> & y" }, inherited_environment({ bus_env() })).exit_code(), 0);
    auto listed = history();
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    EXPECT_EQ(listed[0]["body"]["data"], "Editor: <b>x</b> & y");
}

TEST_F(NotificationService, QueuedNotificationsAreShownInCallOrder)
{
    ASSERT_NO_FATAL_FAILURE(start_dunst());
    // Two title and body pairs in one process, queued one after the other.
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Open Folder Failed", "No installation directory specified.", "Launch Failed",
                                  "Editor: Could not find application executable. Please try opening the folder directly." },
        inherited_environment({ bus_env() }));
    ASSERT_EQ(queued.exit_code(), 0);
    EXPECT_EQ(queued.output, "returned\n");
    auto listed = history();
    ASSERT_EQ(listed.size(), 2u) << listed.dump();
    // History lists the newest first, so the notification sent first is at index 1.
    EXPECT_EQ(listed[1]["summary"]["data"], "Open Folder Failed") << "history lists the newest first";
    EXPECT_EQ(listed[0]["summary"]["data"], "Launch Failed");
}

// The service of notification_service.py on a private bus: hung, or answering with these
// capabilities. Its marker file lists the calls it took.
class FakeService {
public:
    explicit FakeService(std::string const& mode)
    {
        if (!m_bus.up())
            return;
        // The script gets the bus address, the marker path and the mode as arguments.
        m_service = start_program({ "/usr/bin/python3", VANTREL_NOTIFICATION_SERVICE, m_bus.address(), marker().string(), mode }, inherited_environment());
        // Waits up to five seconds for "ready" in the marker, and gives up at once if the script
        // did not start.
        for (int attempt = 0; attempt < 100 && m_service > 0 && calls().find("ready") == std::string::npos; ++attempt)
            ::usleep(50'000);
    }
    ~FakeService()
    {
        if (m_service > 0) {
            ::kill(m_service, SIGTERM);
            ::waitpid(m_service, nullptr, 0);
        }
    }
    FakeService(FakeService const&) = delete;
    FakeService& operator=(FakeService const&) = delete;

    bool up() { return calls().find("ready") != std::string::npos; }
    std::string env() const { return m_bus.env(); }
    std::string calls() const { return read_file(marker()); }

private:
    std::filesystem::path marker() const { return m_scratch / "calls"; }

    ScratchFolder m_scratch;
    PrivateBus m_bus;
    pid_t m_service = -1;
};

// A service that takes the call and never answers holds a direct call for 25 s; a queued one never.
TEST(Notification, HungServiceNeverHoldsTheCaller)
{
    // In "hung" mode the service takes a call and never answers it.
    FakeService service("hung");
    ASSERT_TRUE(service.up()) << "the hung service did not come up";

    auto started = std::chrono::steady_clock::now();
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Launch Failed", "x" }, inherited_environment({ service.env() }));
    // The time includes the probe's own 1.5-second pause after "returned"; the 20-second limit
    // stays below the 25-second hold of a direct call.
    auto waited = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(queued.exit_code(), 0);
    EXPECT_EQ(queued.output, "returned\n");
    // More than "ready" in the marker means the queued notification did reach the service.
    EXPECT_NE(service.calls(), "ready\n") << "a call reached the service, which held it";
    EXPECT_LT(waited, std::chrono::seconds(20)) << "the caller waited for the hung service";
}

// The capabilities are asked for once, not before every notification.
TEST(Notification, CapabilitiesAreAskedOnce)
{
    // The capabilities list carries no body-markup, so bodies must arrive unescaped.
    FakeService service("body,actions");
    ASSERT_TRUE(service.up()) << "the service did not come up";
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Launch Failed", "a & b", "Open Folder Failed", "<i>c</i>" },
        inherited_environment({ service.env() }));
    ASSERT_EQ(queued.exit_code(), 0);
    std::istringstream calls(service.calls());
    std::size_t asked = 0;
    std::vector<std::string> bodies;
    for (std::string line; std::getline(calls, line);) {
        // Only exact "GetCapabilities" lines count; each "Notify " line carries the body after its
        // 7-character prefix.
        asked += line == "GetCapabilities";
        if (line.starts_with("Notify "))
            bodies.push_back(line.substr(7));
    }
    EXPECT_EQ(asked, 1u) << service.calls();
    EXPECT_EQ(bodies, (std::vector<std::string> { "a & b", "<i>c</i>" })) << "a service without body markup gets the text as it is";
}

TEST(Notification, WithoutAServiceNothingFails)
{
    ScratchFolder scratch;
    // A socket path in the scratch folder that does not exist, so connecting to the bus fails.
    std::vector<std::string> no_bus { "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (scratch / "no-bus").string() };
    // A direct call reports the failure with exit code 1, while the queued call below still
    // returns normally and exits with 0.
    EXPECT_EQ(run_program({ VANTREL_NOTIFY_PROBE, "Uninstall Failed", "No uninstaller command specified." }, inherited_environment(no_bus)).exit_code(), 1);
    auto queued = run_program({ VANTREL_NOTIFY_PROBE, "--queued", "Uninstall Failed", "x" }, inherited_environment(no_bus));
    EXPECT_EQ(queued.exit_code(), 0);
    EXPECT_EQ(queued.output, "returned\n");
}

}
