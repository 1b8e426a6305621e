/*
 * Tests the shell's setup against FakeApp: the tray icon and its menu, the hidden launcher window
 * and the hot key. A tray failure ends setup before anything else is attempted, while launcher and
 * hot-key failures are ignored. SetupTest points the home, data, config, cache and registry
 * variables at a scratch profile before each test, so the log and usage-store steps write only
 * there.
 */
#include "fake_shell_app.h"
#include "shell/host_setup.h"
#include "shell/setup.h"
#include "usage/analytics_manager.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vantrel;
using vantrel::testing::FakeApp;

namespace {

// Setup's log and usage-store steps write under the profile; keep them in a temporary one.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An overwrite flag of 1 replaces any existing value, and each variable gets its own
        // subfolder named after it.
        for (auto const* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "LOCALAPPDATA", "APPDATA", "VANTREL_REGISTRY_DIR" })
            setenv(name, (m_profile / name).c_str(), 1);
    }

    test_files::ScratchFolder m_profile;
    HostState state;
    Manifest manifest = build_manifest();
};

}

TEST_F(SetupTest, TrayLauncherAndHotKeyInOrder)
{
    FakeApp app;
    ASSERT_TRUE(setup(app, state, manifest));

    ASSERT_EQ(app.trays.size(), 1u);
    auto const& tray = app.trays[0];
    ASSERT_EQ(tray.menu.size(), 2u);
    EXPECT_EQ(tray.menu[0].id, "show");
    EXPECT_EQ(tray.menu[0].text, "Show");
    EXPECT_EQ(tray.menu[1].id, "quit");
    EXPECT_EQ(tray.menu[1].text, "Quit");
    // Four bytes per pixel, and the tray is expected to hold the very buffer of the manifest's
    // default window icon.
    EXPECT_EQ(tray.width * tray.height * 4, static_cast<int>(tray.rgba.size()));
    EXPECT_EQ(tray.rgba.data(), manifest.default_window_icon.data());

    ASSERT_EQ(app.created.size(), 1u);
    auto const& launcher = app.created[0];
    EXPECT_EQ(launcher.label, "launcher");
    EXPECT_EQ(launcher.page, "index.html?view=launcher");
    EXPECT_EQ(launcher.title, "Vantrel Launcher");
    EXPECT_EQ(launcher.width, 600);
    EXPECT_EQ(launcher.height, 380);
    EXPECT_FALSE(launcher.resizable);
    EXPECT_FALSE(launcher.visible);
    EXPECT_TRUE(launcher.transparent);
    EXPECT_FALSE(launcher.decorated);
    EXPECT_TRUE(launcher.always_on_top);
    EXPECT_TRUE(launcher.skip_taskbar);

    EXPECT_EQ(app.hot_keys, std::vector<std::string> { "Alt+Space" });
}

TEST_F(SetupTest, TrayMenuHandlersAreAttached)
{
    FakeApp app;
    ASSERT_TRUE(setup(app, state, manifest));
    // The main window exists only after setup, so the show handler must look it up when the event
    // arrives.
    auto& main = app.add("main", false);
    app.trays[0].on_menu_event(app, { "show" });
    EXPECT_TRUE(main.visible);
    // Quit exits with code 0.
    app.trays[0].on_menu_event(app, { "quit" });
    EXPECT_EQ(app.exit_codes, std::vector<int> { 0 });
}

TEST_F(SetupTest, TrayFailureEndsSetupBeforeLaterSteps)
{
    FakeApp app;
    app.refuse_tray = true;
    auto result = setup(app, state, manifest);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "no tray");
    // No window was requested and no hot key registered, so setup stopped at the tray.
    EXPECT_TRUE(app.created.empty());
    EXPECT_TRUE(app.hot_keys.empty());
}

TEST_F(SetupTest, LauncherAndHotKeyFailuresAreIgnored)
{
    FakeApp app;
    app.refuse_windows = true;
    app.refuse_hot_key = true;
    EXPECT_TRUE(setup(app, state, manifest));
    // The hot key was still tried after the launcher was refused, and neither refusal failed
    // setup.
    EXPECT_EQ(app.hot_keys.size(), 1u);
}

TEST_F(SetupTest, UnreadableUsageFileIsKeptAsideWithAWarningInTheLog)
{
    // Usage records live under APPDATA and the identifier; the log lives under LOCALAPPDATA, the
    // identifier and logs.
    auto folder = m_profile / "APPDATA" / manifest.identity.identifier;
    std::filesystem::create_directories(folder);
    // The file is cut short, so it cannot be read as JSON. The test expects the kept copy to hold
    // these same bytes, and the warning in the log to carry the save_analytics tag.
    test_files::write_file(folder / "analytics.json", "{\"Editor\": [1, null");
    run_windowless_setup(state, manifest.identity);
    state.analytics_manager->update("Editor", [](AppAnalytics& record) { ++record.launch_count; });
    save_analytics(*state.analytics_manager);

    EXPECT_EQ(test_files::read_file(folder / "analytics.json.unreadable"), "{\"Editor\": [1, null");
    auto log = test_files::read_file(m_profile / "LOCALAPPDATA" / manifest.identity.identifier / "logs" / "app.log");
    // Matching starts at the closing bracket, so whatever comes before it on the log line does not
    // matter.
    auto line = "] [WARNING] [save_analytics]: Could not read " + (folder / "analytics.json").string() + "; kept it as "
        + (folder / "analytics.json.unreadable").string() + " and saved the usage records anew\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
}
