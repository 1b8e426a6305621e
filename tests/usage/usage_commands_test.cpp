/*
 * Runs the built invoker as a separate process against a scratch profile. It checks the compact
 * answers of the analytics queries and checks that queries never create or rewrite the analytics
 * file.
 */
#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace vantrel::test_files;

namespace {

// The invoker on a profile whose roaming folder holds this analytics.json (none when empty).
struct Profile {
    // Declared before file, so that file's initializer can build on it.
    ScratchFolder scratch;
    std::filesystem::path file = scratch / "config" / "com.pellucor.vantrel" / "analytics.json";

    // Always creates the folder, and creates the file only when content is given.
    explicit Profile(std::optional<std::string> const& content)
    {
        std::filesystem::create_directories(file.parent_path());
        if (content)
            write_file(file, *content);
    }

    Run invoke(std::vector<std::string> args) const
    {
        args.insert(args.begin(), VANTREL_INVOKE);
        // The environment points the home, data, config and registry folders into the scratch
        // folder and limits PATH, with the scratch folder as working directory; the file lives
        // under XDG_CONFIG_HOME.
        return run_program(args,
            { "HOME=" + (scratch / "home").string(), "XDG_DATA_HOME=" + (scratch / "data").string(), "XDG_CONFIG_HOME=" + (scratch / "config").string(),
                "VANTREL_REGISTRY_DIR=" + (scratch / "registry").string(), "PATH=/usr/bin:/bin" },
            scratch.path());
    }
};

TEST(AnalyticsCommands, AnswerCompactRecords)
{
    std::string const file = "{\n  \"Ed\\\"itor\": {\n    \"launch_count\": 3,\n    \"last_launched\": \"2026-12-14T20:02:25.5+02:00\",\n"
                             "    \"total_playtime_secs\": 15\n  }\n}";
    struct Case {
        char const* what;
        std::optional<std::string> content;
        std::vector<std::string> args;
        std::string answer;
    };
    // The stored time with a +02:00 offset and half a second is answered in UTC with milliseconds.
    // A missing or refused file answers empty or default values, and the file is not moved aside.
    Case const cases[] = {
        { "one record", file, { "get_app_analytics", R"({"appKey":"Ed\"itor"})" },
            R"({"launch_count":3,"last_launched":"2026-12-14T18:02:25.500Z","total_playtime_secs":15})" },
        { "unknown key", file, { "get_app_analytics", R"({"appKey":"Other"})" }, R"({"launch_count":0,"last_launched":null,"total_playtime_secs":0})" },
        { "whole map", file, { "get_all_app_analytics" }, R"({"Ed\"itor":{"launch_count":3,"last_launched":"2026-12-14T18:02:25.500Z","total_playtime_secs":15}})" },
        { "no file", std::nullopt, { "get_all_app_analytics" }, "{}" },
        { "no file, one key", std::nullopt, { "get_app_analytics", R"({"appKey":"x"})" }, R"({"launch_count":0,"last_launched":null,"total_playtime_secs":0})" },
        { "corrupt file", "{\"a\":[1,null]}", { "get_all_app_analytics" }, "{}" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Profile profile(c.content);
        auto run = profile.invoke(c.args);
        ASSERT_EQ(run.exit_code(), 0);
        // Each answer is a single line ending in a newline.
        EXPECT_EQ(run.output, c.answer + "\n");
        if (c.content) {
            EXPECT_EQ(read_file(profile.file), *c.content) << "queries never rewrite the file";
        } else {
            EXPECT_FALSE(std::filesystem::exists(profile.file));
        }
    }
}

TEST(AnalyticsCommands, MissingAppKeyRejectsTheCall)
{
    Profile profile(std::nullopt);
    // A get_app_analytics call whose argument has no appKey exits with status 1.
    EXPECT_EQ(profile.invoke({ "get_app_analytics", "{}" }).exit_code(), 1);
}

}
