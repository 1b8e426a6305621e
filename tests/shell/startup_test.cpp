#include "shell/shortcut.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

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
