/*
 * Checks ActiveProcesses, a table of started child processes kept by key. A second insert under a
 * key replaces the entry, and remove or a Remove verdict from inspect drops it, while the
 * processes run on. A callback that throws during inspect poisons the table: lookups then find
 * nothing and insert hands the child back. Children are started detached from a fixture program
 * installed once per FixtureArea.
 */
#include "process_fixtures.h"
#include "processes/active_processes.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test_files;
using platform::ChildProcess;

namespace {

ChildProcess start(FixtureArea const& area)
{
    auto program = area / "App" / exe_name("App");
    // Installed on first use only, so later starts in the same area reuse the program.
    if (!std::filesystem::exists(program))
        install_fixture(area / "App", Fixture::runs, exe_name("App"));
    return platform::start_detached(program.string(), (area / "App").string(), platform::JobBreakaway::Yes).value();
}

std::optional<platform::ProcessId> tracked(ActiveProcesses& table, std::string const& key)
{
    // Stays empty when the key has no entry, since the callback then never runs to set it.
    std::optional<platform::ProcessId> id;
    table.inspect(key, [&](ChildProcess const& child) {
        id = child.id();
        return EntryVerdict::Keep;
    });
    return id;
}

TEST(ActiveProcesses, EntriesAreReplacedAndRemovedWhileTheirProcessesRunOn)
{
    FixtureArea area;
    ActiveProcesses table;
    auto first = start(area);
    auto first_id = first.id();
    // A false result means the table took the child; a refused child is returned instead, as the
    // poisoning test shows.
    EXPECT_FALSE(table.insert("app", std::move(first)));
    EXPECT_FALSE(table.insert("app", start(area)));
    auto second_id = tracked(table, "app");
    ASSERT_TRUE(second_id);
    EXPECT_NE(*second_id, first_id);

    table.remove("none");
    EXPECT_TRUE(tracked(table, "app"));
    // inspect answers true when it found an entry, and the Remove verdict then drops that entry.
    EXPECT_TRUE(table.inspect("app", [](ChildProcess const&) { return EntryVerdict::Remove; }));
    EXPECT_FALSE(tracked(table, "app"));
    // Replacing and then removing the entries left both processes running.
    EXPECT_TRUE(process_exists(static_cast<pid_t>(first_id)));
    EXPECT_TRUE(process_exists(static_cast<pid_t>(*second_id)));
}

TEST(ActiveProcesses, AFailureUnderTheLockPoisonsTheTableForGood)
{
    FixtureArea area;
    ActiveProcesses table;
    EXPECT_FALSE(table.insert("app", start(area)));
    EXPECT_THROW(table.inspect("app", [](ChildProcess const&) -> EntryVerdict { throw std::runtime_error("failed"); }), std::runtime_error);

    EXPECT_FALSE(tracked(table, "app")) << "lookups find nothing";
    auto refused = table.insert("other", start(area));
    ASSERT_TRUE(refused) << "the child is handed back";
    EXPECT_TRUE(refused->is_running());
    EXPECT_FALSE(tracked(table, "other"));
}

}
