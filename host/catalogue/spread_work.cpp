#include "catalogue/spread_work.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel {

namespace {

// A scan waits mostly on small reads of many files; more threads than this only queue in the kernel.
constexpr std::size_t most_threads = 4;
// Fewer items than this per thread cost more in starting the thread than they save.
constexpr std::size_t least_items_per_thread = 16;

std::size_t thread_count(std::size_t count)
{
    std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
    return std::clamp<std::size_t>(count / least_items_per_thread, 1, std::min(cores, most_threads));
}

}

void spread_over_threads(std::size_t count, platform::PathKinds& kinds,
    std::function<void(std::size_t, platform::FileCache&)> const& work)
{
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> failed { false };
    std::mutex failure_mutex;
    std::exception_ptr failure;

    auto run = [&] {
        platform::FileCache files(kinds);
        while (!failed.load(std::memory_order_relaxed)) {
            std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= count)
                return;
            try {
                work(index, files);
            } catch (...) {
                std::lock_guard lock(failure_mutex);
                if (!failure)
                    failure = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
            }
        }
    };

    std::size_t threads = thread_count(count);
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(run);
        } catch (std::system_error const&) {
            // No thread to be had: the threads already running share the work.
            break;
        }
    }
    run();
    for (auto& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

}
