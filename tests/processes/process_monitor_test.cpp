/*
 * Tests the monitor that launch_app starts for each launched application, driven through the
 * ProcessHost harness. A fixture program is installed and launched, and the test polls with
 * eventually until the monitor has acted. It then checks the launch count, the last launch time
 * and the play time in the store, the copy saved to the usage file, and the "app-stopped" events
 * sent to the pages. The last two tests build a MonitorContext and call start_process_monitor
 * directly, to run a monitor with no store, with a poisoned store, or with a path that has no file
 * name.
 */
#include "process_host.h"

#include "usage/analytics_file.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test_files;

namespace {

// The records analytics.json holds now; none when it is missing or broken.
std::optional<AnalyticsMap> saved(ProcessHost const& p)
{
    return parse_analytics_file(read_file(p.usage_file()));
}

// Counts the "app-stopped" events whose payload is this key and asks for exactly times of them, so
// a surplus event fails the check as surely as a missing one.
bool stopped(ProcessHost const& p, std::string const& app_key, std::size_t times = 1)
{
    std::size_t seen = 0;
    for (auto const& event : p.pages.events())
        seen += event.name == "app-stopped" && event.payload == Json(app_key);
    return seen == times;
}

TEST(ProcessMonitor, AnAppThatEndsBeforeTheFirstCheckIsCountedWithoutPlayTime)
{
    ProcessHost p;
    auto folder = p.install("Quick", Fixture::exits_at_once, exe_name("Quick"));
    auto before = UtcTime::now();
    ASSERT_EQ(p.call("launch_app", app_args("quick", folder)), success());

    ASSERT_TRUE(eventually([&] { return stopped(p, "quick"); }));
    auto record = p.store().record("quick");
    EXPECT_EQ(record.launch_count, 1u);
    ASSERT_TRUE(record.last_launched);
    EXPECT_GE(record.last_launched->seconds, before.seconds);
    // The fixture ends before any check finds its image, so the launch is counted and no
    // five-second credit is given.
    EXPECT_EQ(record.total_playtime_secs, 0u);
    EXPECT_EQ(saved(p), AnalyticsMap({ { "quick", record } })) << "saved after the count";
    // The stop event is the only one the pages receive; the launch itself sends none.
    EXPECT_EQ(p.pages.events().size(), 1u);
}

TEST(ProcessMonitor, EachCheckThatFindsTheImageCreditsFiveSecondsAndSaves)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());

    // Two rounds: the checks must first bring the total to at least 5 and then to at least 10, and
    // each total must already be saved when it is seen.
    for (std::uint64_t credit : { 5u, 10u }) {
        SCOPED_TRACE(credit);
        ASSERT_TRUE(eventually([&] { return p.store().record("game").total_playtime_secs >= credit; }));
        auto on_disk = saved(p);
        ASSERT_TRUE(on_disk);
        EXPECT_GE(on_disk->at("game").total_playtime_secs, credit) << "saved after the update";
    }
    EXPECT_FALSE(stopped(p, "game"));
    ASSERT_EQ(p.call("force_quit_app", app_args("game", folder)), success());

    ASSERT_TRUE(eventually([&] { return stopped(p, "game"); }));
    auto record = p.store().record("game");
    EXPECT_EQ(record.launch_count, 1u);
    // Play time is credited only in steps of five, so the total is a multiple of 5 however many
    // checks ran; three checks give 15.
    EXPECT_EQ(record.total_playtime_secs % 5, 0u);
    EXPECT_EQ(saved(p)->at("game"), record);
    // A monitor that was still running would credit more time during this pause, so an unchanged
    // record shows that it stopped along with its event.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(p.store().record("game"), record) << "the monitor has ended";
}

TEST(ProcessMonitor, AMainExecutableThatIsALinkIsWatchedByTheProgramItRuns)
{
    ProcessHost p;
    // The target's name carries this test's process id, so that no unrelated process on the
    // machine shares it.
    auto real = "real-binary-" + std::to_string(::getpid());
    p.install("Tool/lib", Fixture::runs, real);
    auto folder = (p.area / "Tool").string();
    // The link target is relative, so it resolves from Tool into Tool/lib.
    std::filesystem::create_symlink("lib/" + real, p.area / "Tool" / exe_name("Tool"));
    ASSERT_EQ(p.call("launch_app", app_args("tool", folder)), success());

    // Play time grows even though the running process is named after the link's target and not
    // after the main executable.
    ASSERT_TRUE(eventually([&] { return p.store().record("tool").total_playtime_secs >= 10; }));
    EXPECT_FALSE(stopped(p, "tool"));
    for (pid_t pid : processes_under(p.area.path()))
        ::kill(pid, SIGKILL);
    ASSERT_TRUE(eventually([&] { return stopped(p, "tool"); }));
}

TEST(ProcessMonitor, TwoLaunchesRunTwoMonitorsForTheKey)
{
    ProcessHost p;
    auto folder = p.install("Game", Fixture::runs, exe_name("Game"));
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    ASSERT_EQ(p.call("launch_app", app_args("game", folder)), success());
    ASSERT_TRUE(eventually([&] { return p.store().record("game").total_playtime_secs >= 10; }));
    // Each launch_app call counts one launch, even for a key that is already running.
    EXPECT_EQ(p.store().record("game").launch_count, 2u);

    for (pid_t pid : processes_under(p.area.path()))
        ::kill(pid, SIGKILL);
    ASSERT_TRUE(eventually([&] { return stopped(p, "game", 2); })) << "each monitor tells the pages";
}

TEST(ProcessMonitor, WithoutAUsableStoreTheCheckAndTheEventStillHappen)
{
    for (bool poisoned : { false, true }) {
        SCOPED_TRACE(poisoned ? "poisoned store" : "no store");
        ProcessHost p;
        std::shared_ptr<AnalyticsManager> store;
        if (poisoned) {
            store = p.host.state.analytics_manager;
            // The throwing callback leaves the manager poisoned; in the other round store stays an
            // empty pointer.
            EXPECT_THROW(store->update("x", [](AppAnalytics&) { throw std::runtime_error("failed under the lock"); }), std::runtime_error);
        }
        MonitorContext context { &p.host.runtime, &p.pages, store, quick_settings().timings };
        // No program is started at this path, so the monitor's check never finds it and the
        // monitor ends with its stop event.
        start_process_monitor(context, "quick", (p.area / exe_name("Quick")).string());
        ASSERT_TRUE(eventually([&] { return stopped(p, "quick"); }));
        // Neither an absent store nor a poisoned one writes the usage file, yet the stop event
        // still arrives.
        EXPECT_FALSE(std::filesystem::exists(p.usage_file())) << "nothing saved";
    }
}

TEST(ProcessMonitor, APathWithoutAFileNameEndsAtOnce)
{
    ProcessHost p;
    MonitorContext context { &p.host.runtime, &p.pages, p.host.state.analytics_manager, quick_settings().timings };
    // The trailing slash leaves the path with no file name to look for.
    start_process_monitor(context, "none", (p.area / "Game").string() + "/");
    p.host.runtime.drain();
    // Draining the runtime and then pausing gives any late event or record time to appear before
    // the test asserts that none did.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(p.pages.events().empty());
    EXPECT_EQ(p.store().records(), AnalyticsMap {});
}

}
