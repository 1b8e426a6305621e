#pragma once

#include <asio/thread_pool.hpp>

#include <functional>

namespace vantrel {

// The host's async runtime: a few workers for tasks and timers, and a larger pool for blocking waits
// (an uninstaller, a folder walk) so that these never starve the workers.
class AsyncRuntime {
public:
    AsyncRuntime();
    ~AsyncRuntime();

    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    asio::thread_pool& workers() { return m_workers; }
    asio::thread_pool& blocking() { return m_blocking; }

    void spawn(std::function<void()> task);
    void spawn_blocking(std::function<void()> work);

    // Lets queued work finish; used by short-lived processes before they exit.
    void drain();

private:
    asio::thread_pool m_workers;
    asio::thread_pool m_blocking;
};

}
