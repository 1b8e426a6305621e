#pragma once

#include "platform/file_cache.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel {

// Work items handed out, as they come, to a few threads; each asks the file system through its own
// cache over shared kinds. Threads start as the items waiting outnumber them, so a short list runs
// on the calling thread alone, in `finish`.
class SpreadWork {
public:
    using Item = std::function<void(platform::FileCache&)>;

    explicit SpreadWork(platform::PathKinds& kinds);
    // Items not run by then are dropped; the threads are waited for.
    ~SpreadWork();

    SpreadWork(SpreadWork const&) = delete;
    SpreadWork& operator=(SpreadWork const&) = delete;

    void add(Item item);

    // Runs what is left, on this thread too, and waits for every thread. The first exception an item
    // threw is thrown here; items not yet begun when it was thrown are not run.
    void finish();

private:
    void run_items();
    void start_thread_if_behind();

    platform::PathKinds& m_kinds;
    // Threads besides the calling one.
    std::size_t m_most_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_waiting;
    bool m_adding_done = false;
    std::exception_ptr m_failure;
    std::vector<std::thread> m_threads;
};

}
