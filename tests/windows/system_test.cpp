// The system's texts and facts through the Win32 layer. Wine words its messages differently from
// Windows: codes and shapes are compared, not texts.
#include "log/system_texts.h"
#include "platform/known_folders.h"
#include "platform/local_clock.h"
#include "platform/notifications.h"
#include "platform/os_error.h"
#include "platform/system_info.h"
#include "platform/thread_with_stack.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

using namespace vantrel;
using namespace vantrel::platform;

TEST(WindowsSystem, ErrorTextsAreTheSystemsWithTheCode)
{
    for (int code : { 2, 5, 87, 740, 1009 }) {
        SCOPED_TRACE(code);
        auto text = os_error_text(code);
        auto suffix = " (os error " + std::to_string(code) + ")";
        ASSERT_TRUE(text.ends_with(suffix)) << text;
        auto message = text.substr(0, text.size() - suffix.size());
        EXPECT_FALSE(message.empty());
        EXPECT_NE(message.back(), '\n');
        EXPECT_NE(message.back(), ' ');
        EXPECT_EQ(os_error(code).code, code);
    }
}

TEST(WindowsSystem, EnvironmentVariablesAsTheyAre)
{
    SetEnvironmentVariableW(L"VANTREL_PLAIN", L"Zoë");
    EXPECT_EQ(environment_variable("VANTREL_PLAIN"), "Zo\xC3\xAB");
    SetEnvironmentVariableW(L"VANTREL_EMPTY", L"");
    EXPECT_EQ(environment_variable("VANTREL_EMPTY"), "");
    SetEnvironmentVariableW(L"VANTREL_BROKEN", L"a\xDC00z");
    auto broken = environment_variable("VANTREL_BROKEN");
    ASSERT_TRUE(broken);
    // Still told apart from a valid text: the processor text shows "Unknown" for it.
    EXPECT_EQ(*broken, "a\xED\xB0\x80z");
    SetEnvironmentVariableW(L"PROCESSOR_IDENTIFIER", L"a\xDC00z");
    EXPECT_TRUE(get_cpu_info(live_system_sources()).ends_with("Desc: Unknown"));
    EXPECT_EQ(environment_variable("VANTREL_NEVER_SET"), std::nullopt);
    std::wstring long_value(5000, L'x');
    SetEnvironmentVariableW(L"VANTREL_LONG", long_value.c_str());
    EXPECT_EQ(environment_variable("VANTREL_LONG")->size(), 5000u);
}

TEST(WindowsSystem, DiagnosticTextsComeFromTheSystem)
{
    auto sources = live_system_sources();
    // The version key exists here, so the release-file fallback of other systems is never asked.
    EXPECT_EQ(os_version(), std::nullopt);
    auto os = get_os_info(sources);
    EXPECT_NE(os, "Windows (Unknown Version)");
    EXPECT_NE(os.find(" (Build "), std::string::npos) << os;
    auto memory = memory_status();
    ASSERT_TRUE(memory);
    EXPECT_GT(memory->total_bytes, 0u);
    EXPECT_LE(memory->available_bytes, memory->total_bytes);
    EXPECT_TRUE(get_ram_info(sources).starts_with("Total: ")) << get_ram_info(sources);
    EXPECT_EQ(get_cpu_info(sources).find("Unknown Cores"), std::string::npos);
}

TEST(WindowsSystem, KnownFoldersAreTheUsersOwn)
{
    auto local = local_app_data_folder();
    auto roaming = roaming_app_data_folder();
    ASSERT_TRUE(local && roaming);
    for (auto const& folder : { *local, *roaming }) {
        SCOPED_TRACE(folder.string());
        EXPECT_TRUE(folder.is_absolute());
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_NE(*local, *roaming);
    EXPECT_EQ(local->parent_path(), roaming->parent_path());
}

// The test runs in Central European time (TZ=Europe/Berlin): the year's own switch dates apply.
TEST(WindowsSystem, LocalTimeFollowsTheYearsDaylightSavingRules)
{
    using namespace std::chrono;
    struct Case {
        std::int64_t unix_seconds;
        CivilTime local;
    } const cases[] = {
        { 1705320000, { 2024, 1, 15, 13, 0, 0, 0 } }, // 2024-01-15 12:00 UTC, winter
        { 1719835200, { 2024, 7, 1, 14, 0, 0, 0 } }, // 2024-07-01 12:00 UTC, summer
        { 1711846799, { 2024, 3, 31, 1, 59, 59, 0 } }, // a second before the switch at 01:00 UTC
        { 1711846800, { 2024, 3, 31, 3, 0, 0, 0 } },
        { 1679792400, { 2023, 3, 26, 3, 0, 0, 0 } }, // the 2023 switch, a week earlier in the month
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.unix_seconds);
        auto local = to_local_time(system_clock::time_point(seconds(c.unix_seconds) + milliseconds(250)));
        ASSERT_TRUE(local);
        EXPECT_EQ((std::array { local->year, local->month, local->day, local->hour, local->minute, local->second }),
            (std::array { c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute, c.local.second }));
        EXPECT_EQ(local->nanosecond, 250'000'000u);
    }
}

TEST(WindowsSystem, ThreadWithStackRunsTheBodyAndJoins)
{
    std::thread::id ran_on;
    ASSERT_TRUE(run_on_thread_with_stack("manifest", 8 * 1024 * 1024, [&] { ran_on = std::this_thread::get_id(); }));
    EXPECT_NE(ran_on, std::this_thread::get_id());
}

// Wine offers no toast service: the toast fails, quietly and at once, and the caller goes on.
TEST(WindowsSystem, ToastWithoutAToastServiceFailsQuietly)
{
    EXPECT_FALSE(show_notification("Launch Failed", "Tools <x> & \"y\": could not start"));
}
