#include "catalogue/spread_work.h"

#include "catalogue_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using namespace vantrel;

namespace {

// Adds `count` items that count their runs, the item `failing` throwing.
void add_counted(SpreadWork& work, std::vector<std::atomic<int>>& runs, std::size_t failing = SIZE_MAX)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        work.add([&runs, i, failing](platform::FileCache&) {
            ++runs[i];
            if (i == failing)
                throw std::runtime_error("item failed");
        });
    }
}

}

TEST(SpreadWork, EveryItemRunsOnce)
{
    // Below, at and well above the length that starts other threads.
    for (std::size_t count : { 0u, 1u, 15u, 16u, 64u, 1000u }) {
        std::vector<std::atomic<int>> runs(count);
        platform::PathKinds kinds;
        SpreadWork work(kinds);
        add_counted(work, runs);
        work.finish();
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "item " << i << " of " << count;
    }
}

TEST(SpreadWork, ThreadsShareWhatTheyLearnOfPaths)
{
    fixture::TempFolder dir;
    fixture::write_text(dir / "a.exe", "a");
    std::string const file = dir / "a.exe";
    std::string const missing = dir / "none.exe";
    platform::PathKinds kinds;
    std::atomic<int> wrong { 0 };
    SpreadWork work(kinds);
    for (int i = 0; i < 500; ++i) {
        work.add([&, i](platform::FileCache& files) {
            auto const& path = i % 2 == 0 ? file : missing;
            auto want = i % 2 == 0 ? platform::PathKind::File : platform::PathKind::Missing;
            if (files.kind(path) != want)
                ++wrong;
        });
    }
    work.finish();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(kinds.find(file), platform::PathKind::File);
    EXPECT_EQ(kinds.find(missing), platform::PathKind::Missing);
}

TEST(SpreadWork, AFailingItemIsThrownFromFinishAndStopsWhatHasNotBegun)
{
    // A short list runs in order on the calling thread alone, so what is left after the failure is known.
    for (std::size_t count : { 10u, 1000u }) {
        std::vector<std::atomic<int>> runs(count);
        platform::PathKinds kinds;
        SpreadWork work(kinds);
        add_counted(work, runs, 3);
        EXPECT_THROW(work.finish(), std::runtime_error) << count;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_LE(runs[i].load(), 1) << "item " << i << " of " << count;
        if (count == 10) {
            EXPECT_EQ(runs[4].load(), 0);
        }
    }
}

TEST(SpreadWork, UnfinishedWorkIsDroppedAndItsThreadsWaitedFor)
{
    // As when the registry walk fails part way: the items refer to what is destroyed with the work.
    std::vector<std::atomic<int>> runs(1000);
    {
        platform::PathKinds kinds;
        SpreadWork work(kinds);
        add_counted(work, runs);
    }
    for (auto& r : runs)
        EXPECT_LE(r.load(), 1);
}
