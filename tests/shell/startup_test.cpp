#include "platform/thread_with_stack.h"
#include "shell/shortcut.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdio>

using namespace vantrel;

TEST(StartLine, WrittenFirstAndWhole)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(write_start_line(file));
    std::rewind(file);
    char buffer[64] = {};
    auto read = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, read), "=== BACKEND RUN START ===\n");
    EXPECT_EQ(read, 26u);
}

TEST(StartLine, FailedWriteNamesStdoutAndTheSystemError)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    auto written = write_start_line(full);
    std::fclose(full);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, "failed printing to stdout: No space left on device (os error 28)");
}

TEST(Shortcut, ParsesModifiersAndOneKey)
{
    struct Case {
        char const* text;
        bool ok;
        Shortcut expected;
    };
    Case const cases[] = {
        { "Alt+Space", true, { true, false, false, false, "Space" } },
        { "ctrl + shift + K", true, { false, true, true, false, "K" } },
        { "Super+F1", true, { false, false, false, true, "F1" } },
        { "Space", true, { false, false, false, false, "Space" } },
        { "Alt+", false, {} },
        { "Alt", false, {} },
        { "", false, {} },
        { "Alt+A+B", false, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parse_shortcut(c.text);
        ASSERT_EQ(parsed.ok(), c.ok);
        if (c.ok)
            EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(ManifestThread, RunsOnItsOwnNamedThreadWithTheStackAskedFor)
{
    constexpr std::size_t stack = 8 * 1024 * 1024;
    std::size_t seen_stack = 0;
    char name[16] = {};
    bool other_thread = false;
    auto caller = pthread_self();
    auto ran = platform::run_on_thread_with_stack("gen-manifest", stack, [&] {
        pthread_attr_t attributes;
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
        pthread_attr_getstacksize(&attributes, &seen_stack);
        pthread_attr_destroy(&attributes);
        other_thread = !pthread_equal(caller, pthread_self());
        pthread_getname_np(pthread_self(), name, sizeof name);
    });
    ASSERT_TRUE(ran) << ran.error().message;
    EXPECT_TRUE(other_thread);
    EXPECT_GE(seen_stack, stack);
    EXPECT_STREQ(name, "gen-manifest");
}
