/*
 * Runs the built invoker as a separate program inside a PrivateProfile to test the
 * delete_leftovers and uninstall_app commands end to end: the JSON printed, the exit code and the
 * lines in app.log. The last test instead dispatches commands in process through a Dispatcher on
 * an AsyncRuntime. It shows that uninstallers waiting for their process block neither other
 * uninstalls nor a size calculation.
 */
#include "commands/async_runtime.h"
#include "commands/dispatcher.h"
#include "commands/headless_app.h"
#include "private_profile.h"
#include "shell/command_bindings.h"
#include "support/dispatch_host.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

using namespace vantrel;
using test_files::PrivateProfile;
namespace fs = std::filesystem;

namespace {

constexpr char const* identifier = "com.pellucor.vantrel";

// The host's own invoker in the private profile: the whole command, its JSON and app.log.
struct Invoker {
    PrivateProfile profile;

    // Passes the command name and its arguments as compact JSON. The child inherits this process's
    // environment, and so the profile's variables, minus DBUS_SESSION_BUS_ADDRESS.
    test_files::Run invoke(std::string const& command, Json const& args) const
    {
        auto env = test_files::inherited_environment();
        std::erase_if(env, [](std::string const& entry) { return entry.starts_with("DBUS_SESSION_BUS_ADDRESS="); });
        return test_files::run_program({ VANTREL_INVOKE, command, dump_compact(args) }, env);
    }

    // The log lies in the identifier's folder under the profile's LOCALAPPDATA root.
    std::string log() const { return test_files::read_file(profile.local() / identifier / "logs" / "app.log"); }
};

bool log_has(std::string const& log, std::string const& line)
{
    // Matches a line from the "] [" after its prefix up to its newline; line is a regular
    // expression, so callers pass text through regex_escaped.
    return std::regex_search(log, std::regex("\\] \\[" + line + "\n"));
}

std::string regex_escaped(std::string const& text)
{
    // Puts a backslash before each regex metacharacter; $& in the replacement stands for the
    // character matched.
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

bool eventually(std::function<bool()> const& done)
{
    // Polls every 20 ms for up to 20 seconds and reports whether done became true in time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}

TEST(UninstallCommands, DeleteLeftoversAnswersACommandResult)
{
    Invoker host;
    auto const& p = host.profile;
    fs::create_directories(p.local() / "Mira/sub");
    std::string outside = p.outside().string();

    auto none = host.invoke("delete_leftovers", { { "paths", Json::array() } });
    EXPECT_EQ(none.exit_code(), 0);
    EXPECT_EQ(none.output, "{\"success\":true,\"error\":null}\n");

    // The outside path is refused and reported as the error, yet the path after it is still
    // deleted. The exit code stays 0, and the refusal is logged as a WARNING.
    auto partly = host.invoke("delete_leftovers", { { "paths", { outside, (p.local() / "Mira").string() } } });
    EXPECT_EQ(partly.exit_code(), 0);
    EXPECT_EQ(partly.output, dump_compact(Json { { "success", true }, { "error", "Path is not in a safe directory: " + outside } }) + "\n");
    EXPECT_FALSE(fs::exists(p.local() / "Mira"));
    EXPECT_TRUE(fs::exists(p.outside()));
    EXPECT_TRUE(log_has(host.log(), regex_escaped("WARNING] [delete_leftovers]: Path is not in a safe directory: " + outside))) << host.log();

    // A text where a list of texts is expected makes the invoker exit with 1.
    EXPECT_EQ(host.invoke("delete_leftovers", { { "paths", outside } }).exit_code(), 1) << "a text is not a list of texts";
}

TEST(UninstallCommands, UninstallAppAnswersTheLeftoverList)
{
    Invoker host;
    auto const& p = host.profile;
    fs::create_directories(p.local() / "Mira");
    fs::create_directories(p.roaming() / "Acme/Mira Data");

    // The uninstaller's exit 4 is ignored; the answer is a JSON array of the folders found.
    auto without_publisher = host.invoke("uninstall_app", { { "uninstallString", "exit 4" }, { "appName", "Mira" } });
    EXPECT_EQ(without_publisher.exit_code(), 0);
    EXPECT_EQ(without_publisher.output, dump_compact(Json { (p.local() / "Mira").string() }) + "\n");

    auto with_publisher = host.invoke("uninstall_app", { { "uninstallString", "true" }, { "appName", "Mira" }, { "publisher", "Acme Inc" } });
    // "Acme Inc" adds Acme/Mira Data, listed after the LOCALAPPDATA match, following root order.
    EXPECT_EQ(with_publisher.output, dump_compact(Json { (p.local() / "Mira").string(), (p.roaming() / "Acme/Mira Data").string() }) + "\n");

    // A null publisher is accepted and treated like no publisher.
    auto nothing = host.invoke("uninstall_app", { { "uninstallString", "true" }, { "appName", "Zed" }, { "publisher", nullptr } });
    EXPECT_EQ(nothing.output, "[]\n");

    auto blank = host.invoke("uninstall_app", { { "uninstallString", "  " }, { "appName", "Mira" } });
    EXPECT_EQ(blank.exit_code(), 1);
    EXPECT_TRUE(log_has(host.log(), regex_escaped("ERROR] [uninstall_app]: No uninstaller command specified."))) << host.log();

    EXPECT_EQ(host.invoke("uninstall_app", { { "uninstallString", "true" } }).exit_code(), 1) << "appName is required";
}

// With a single worker and two blocking threads: uninstallers that wait hold neither, so more of
// them than there are blocking threads run at once, and a folder-size walk answers meanwhile.
TEST(UninstallCommands, WaitingUninstallsHoldNoWorker)
{
    PrivateProfile p;
    fs::create_directories(p.local() / "Mira");
    AsyncRuntime runtime(1, 2);
    HeadlessApp app;
    HostState state { &runtime, &app, nullptr, nullptr };
    Dispatcher dispatcher(bind_all_commands(), state);
    // Each call gets its own RecordingResponder and returns the future of its answer;
    // dispatch_command must accept the command.
    auto call = [&](std::string name, Json args) {
        auto responder = std::make_shared<test_files::RecordingResponder>();
        auto future = responder->future();
        EXPECT_TRUE(dispatcher.dispatch_command({ std::move(name), std::move(args), "main", responder }));
        return future;
    };
    auto release = p.scratch() / "release";
    auto uninstaller = [&](std::string const& mark) {
        // Each uninstaller touches its mark, then loops until the release file exists, so it keeps
        // running until the test lets it go.
        return "touch " + (p.scratch() / mark).string() + "; while [ ! -e " + release.string() + " ]; do sleep 0.05; done";
    };

    std::vector<std::string> marks { "first", "second", "third", "fourth" };
    std::vector<std::future<test_files::Answer>> uninstalls;
    bool all_started = true;
    // Each uninstaller must be running before the next is dispatched, so all four end up waiting
    // at once, more than the two blocking threads.
    for (auto const& mark : marks) {
        uninstalls.push_back(call("uninstall_app", { { "uninstallString", uninstaller(mark) }, { "appName", "Mira" } }));
        all_started = all_started && eventually([&] { return fs::exists(p.scratch() / mark); });
    }
    auto size = call("calculate_app_size", { { "appKey", "k" }, { "installLocation", p.local().string() } });
    // The size request has to answer while all four still wait. release is written even if a check
    // failed, so no uninstaller is left looping.
    bool size_answered = size.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    test_files::write_file(release, "");
    EXPECT_TRUE(all_started);
    EXPECT_TRUE(size_answered);

    // Each uninstall, once released, resolves with the single Mira folder.
    for (auto& answer : uninstalls) {
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        auto value = answer.get();
        EXPECT_TRUE(value.resolved);
        EXPECT_EQ(value.value, Json { (p.local() / "Mira").string() });
    }
}
