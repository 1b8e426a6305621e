#include "catalogue/spread_work.h"

#include "catalogue_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using namespace vantrel;

TEST(SpreadWork, EveryItemRunsOnce)
{
    // Below, at and well above the length that starts other threads.
    for (std::size_t count : { 0u, 1u, 15u, 16u, 64u, 1000u }) {
        std::vector<std::atomic<int>> runs(count);
        platform::PathKinds kinds;
        spread_over_threads(count, kinds, [&](std::size_t i, platform::FileCache&) { ++runs[i]; });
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
    spread_over_threads(500, kinds, [&](std::size_t i, platform::FileCache& files) {
        if (i % 2 == 0 && files.kind(file) != platform::PathKind::File)
            ++wrong;
        if (i % 2 == 1 && files.kind(missing) != platform::PathKind::Missing)
            ++wrong;
    });
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(kinds.find(file), platform::PathKind::File);
    EXPECT_EQ(kinds.find(missing), platform::PathKind::Missing);
}

TEST(SpreadWork, AFailingItemIsThrownHereAndStopsWhatHasNotBegun)
{
    // A short list runs in order on this thread alone, so what is left after the failure is known.
    for (std::size_t count : { 10u, 1000u }) {
        std::vector<std::atomic<int>> runs(count);
        platform::PathKinds kinds;
        auto spread = [&] {
            spread_over_threads(count, kinds, [&](std::size_t i, platform::FileCache&) {
                ++runs[i];
                if (i == 3)
                    throw std::runtime_error("item 3");
            });
        };
        EXPECT_THROW(spread(), std::runtime_error) << count;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_LE(runs[i].load(), 1) << "item " << i << " of " << count;
        if (count == 10)
            EXPECT_EQ(runs[4].load(), 0);
    }
}
