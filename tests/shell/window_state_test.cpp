/*
 * Tests saving window states as a JSON object keyed by window label, each entry holding size,
 * position and four flags. It covers write-then-read round trips and replacing the whole file. A
 * missing file reads as no saved state, while malformed content is rejected. A pipe, a device or
 * an oversized file is neither read nor replaced. It also covers the all-default state, the file's
 * path under XDG_CONFIG_HOME or HOME, and the per-label plan WindowStateKeeper follows when a
 * window is created.
 */
#include "fake_shell_app.h"
#include "shell/window_state.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"
#include "support/time_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace vantrel;

namespace {

using test_files::ScratchFolder;

void write_text(std::filesystem::path const& file, std::string const& text)
{
    // Binary mode writes the text byte for byte, and the temporary stream flushes and closes at
    // the end of the statement.
    std::ofstream(file, std::ios::binary) << text;
}

}

TEST(WindowState, WrittenStatesReadBackUnchanged)
{
    ScratchFolder folder;
    // The config folders under the scratch folder do not exist yet, so the write must create them
    // for the assertion to pass.
    auto file = folder.path() / "config" / "com.pellucor.vantrel" / ".window-state.json";
    WindowStates states {
        { "main", { 1024, 700, 40, -20, false, false, true, false } },
        { "launcher", { 600, 380, 340, 210, false, true, false, false } },
    };
    ASSERT_TRUE(write_window_states(file, states));
    auto read = read_window_states(file);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, states);
    // Nothing of the temporary file stays beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(WindowState, RewriteReplacesTheWholeFile)
{
    ScratchFolder folder;
    auto file = folder.path() / ".window-state.json";
    // 4096 'x' bytes are far longer than the new content, so a write that left the old tail in
    // place would no longer parse.
    write_text(file, std::string(4096, 'x'));
    WindowStates states { { "main", { 800, 600, 0, 0, true, true, true, false } } };
    ASSERT_TRUE(write_window_states(file, states));
    EXPECT_EQ(*read_window_states(file), states);
}

TEST(WindowState, MissingFileIsNoSavedState)
{
    ScratchFolder folder;
    // An absent file is a success with an empty map, unlike the malformed cases below, which are
    // errors.
    auto read = read_window_states(folder.path() / "absent.json");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->empty());
}

TEST(WindowState, MalformedContentIsAnError)
{
    std::string const good_entry = R"({"width":1,"height":2,"x":3,"y":4,"maximized":false,"visible":true,"decorated":true,"fullscreen":false})";
    struct Case {
        char const* name;
        std::string text;
    };
    // Any single bad entry spoils the whole file, as the last case shows with a good "main" beside
    // a bad "launcher".
    Case const cases[] = {
        { "not JSON", "{\"main\": " },
        { "empty file", "" },
        { "array", "[]" },
        { "entry not an object", R"({"main": 5})" },
        { "missing property", R"({"main":{"width":1,"height":2,"x":3,"y":4,"maximized":false,"visible":true,"decorated":true}})" },
        { "wrong type", R"({"main":{"width":"1","height":2,"x":3,"y":4,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})" },
        { "negative size", R"({"main":{"width":-1,"height":2,"x":3,"y":4,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})" },
        { "huge number", R"({"main":{"width":99999999999,"height":2,"x":3,"y":4,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})" },
        { "one bad of two", "{\"main\":" + good_entry + ",\"launcher\":[]}" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse_window_states(c.text));
    }
    // The unchanged good entry alone parses, so each failure above comes from its own alteration.
    EXPECT_TRUE(parse_window_states("{\"main\":" + good_entry + "}"));
}

// A file that is no saved state of ours must not hold up the first window, nor be replaced at Quit:
// a pipe, a device, either through a link, or a file past the bound is no saved state (one warning
// naming it), the window is shown and focused as on a first start, and the save leaves anything
// but a regular file as it was.
TEST(WindowState, WhatIsNoFileOfOursIsNoSavedStateAndStays)
{
    namespace fs = std::filesystem;
    std::string const saved = R"({"main":{"width":900,"height":700,"x":5,"y":5,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})";
    struct Case {
        char const* what;
        std::function<bool(fs::path const& file, fs::path const& elsewhere)> make;
        fs::file_type kind;
    };
    // The link points at the scratch folder's "elsewhere", so status() below reports the kind of
    // the target.
    auto linked = [](fs::path const& file, fs::path const& elsewhere) {
        fs::create_symlink(elsewhere, file);
        return true;
    };
    Case const cases[] = {
        { "a pipe", [](fs::path const& file, fs::path const&) { return test_files::make_pipe(file); }, fs::file_type::fifo },
        { "a link to a pipe", [&](fs::path const& file, fs::path const& elsewhere) { return test_files::make_pipe(elsewhere) && linked(file, elsewhere); },
            fs::file_type::fifo },
        { "a link to a device", [&](fs::path const& file, fs::path const& elsewhere) { return test_files::make_null_device(elsewhere) && linked(file, elsewhere); },
            fs::file_type::character },
        // Past the bound, a saved state that would apply is not read.
        { "a file past the bound",
            [&](fs::path const& file, fs::path const&) {
                // Trailing spaces keep the JSON valid, so only the size can make this file be
                // refused.
                write_text(file, saved + std::string(most_window_state_bytes, ' '));
                return true;
            },
            fs::file_type::regular },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        auto file = folder.path() / ".window-state.json";
        // make returns false when the pipe or device cannot be made here, and the case is then
        // skipped.
        if (!c.make(file, folder.path() / "elsewhere"))
            continue;
        // Opening a pipe for reading blocks until a writer appears, so the work runs under a
        // 10-second limit; -1 means the limit was reached.
        int outcome = test_files::run_within(std::chrono::seconds(10), [&] {
            if (read_window_states(file))
                return 1;
            ::testing::internal::CaptureStderr();
            WindowStateKeeper keeper(file);
            vantrel::testing::FakeWindow main("main", false);
            // The fake starts hidden with nothing applied, so showing and focusing can only come
            // from the keeper treating this as a first start.
            keeper.window_created(main);
            auto warning = ::testing::internal::GetCapturedStderr();
            if (warning.find(file.string()) == std::string::npos)
                return 2;
            return main.visible && main.applied.empty() && main.calls == std::vector<std::string> { "show", "focus" } ? 0 : 3;
        });
        EXPECT_EQ(outcome, 0) << "-1: the read waited; 1: read as a saved state; 2: no warning naming it; 3: the window was not shown";
        // The save runs after each case. For a link, status() follows it, so the kind checked is
        // still the pipe or device; an oversized regular file may be replaced.
        auto written = write_window_states(file, { { "main", { 800, 600, 0, 0, false, true, true, false } } });
        EXPECT_EQ(fs::status(file).type(), c.kind);
        if (c.kind != fs::file_type::regular) {
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().message, "not a regular file");
        }
    }
}

TEST(WindowState, DefaultStateMeansNothingToApply)
{
    EXPECT_TRUE(WindowState {}.is_default());
    // A zero size alone does not make a state default; one differing flag is enough to need
    // applying.
    EXPECT_FALSE((WindowState { 0, 0, 0, 0, false, false, true, false }).is_default());
    EXPECT_FALSE((WindowState { 800, 600, 0, 0, false, true, true, false }).is_default());
}

TEST(WindowState, FileLivesInTheConfigFolderOfTheIdentifier)
{
    ScratchFolder folder;
    // XDG_CONFIG_HOME wins when set; once it is unset, the path falls back to HOME/.config.
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(window_state_path("com.pellucor.vantrel"), folder.path() / "com.pellucor.vantrel" / ".window-state.json");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", folder.path().c_str(), 1);
    EXPECT_EQ(window_state_path("com.pellucor.vantrel"), folder.path() / ".config" / "com.pellucor.vantrel" / ".window-state.json");
}

TEST(WindowState, PlanAtCreation)
{
    WindowState const hidden { 600, 380, 10, 20, false, false, false, false };
    WindowState const shown { 900, 700, 5, 6, true, true, true, false };
    // "other" is saved with the all-default state, which the plan treats like no saved state.
    WindowStates const saved { { "launcher", hidden }, { "main", shown }, { "other", WindowState {} } };
    struct Case {
        char const* label;
        std::optional<WindowState> apply;
        bool show_and_focus;
        bool record_current;
    };
    Case const cases[] = {
        // Saved hidden: applied and left hidden until Alt+Space.
        { "launcher", hidden, false, false },
        { "main", shown, true, false },
        // No saved state, or the all-default one: recorded as it is, then shown and focused.
        { "fresh", std::nullopt, true, true },
        { "other", std::nullopt, true, true },
        { "Main", std::nullopt, true, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        // Labels are looked up exactly, so "Main" finds nothing and is planned as a fresh window.
        auto plan = plan_window_state(saved, c.label);
        EXPECT_EQ(plan.apply, c.apply);
        EXPECT_EQ(plan.show_and_focus, c.show_and_focus);
        EXPECT_EQ(plan.record_current, c.record_current);
    }
}
