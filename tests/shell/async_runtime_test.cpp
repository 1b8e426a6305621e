// The runtime's pools start their threads when first given work: a host or an invoker that runs only
// synchronous commands starts none. Threads are counted in /proc, so this test is the Linux build's.
#include "support/dispatch_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <iterator>
#include <stdexcept>

using namespace vantrel;

namespace {

std::size_t thread_count()
{
    auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(tasks, std::filesystem::directory_iterator {}));
}

}

TEST(AsyncRuntime, StartsThreadsOnlyForWork)
{
    auto before = thread_count();
    test_files::DispatchHost host;
    ASSERT_TRUE(host.call("greet", { { "name", "x" } })->resolved);
    EXPECT_EQ(thread_count(), before) << "a synchronous command starts no thread";

    std::promise<void> ran;
    host.runtime.spawn_blocking([&] { ran.set_value(); });
    ran.get_future().wait();
    EXPECT_GT(thread_count(), before);
    host.runtime.drain();
}

TEST(AsyncRuntime, AJobThatThrowsEndsOnlyItself)
{
    AsyncRuntime runtime(1, 1);
    std::promise<void> ran;
    runtime.spawn([] { throw std::runtime_error("lost"); });
    runtime.spawn_blocking([] { throw 1; });
    runtime.spawn([&] { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    runtime.drain();
}
