#pragma once

#include <asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vantrel {

// The host's async runtime: a few workers for tasks and timers, and a larger pool for blocking work
// (a folder walk) so that it never starves the workers. Waits for a started program's end hold
// neither (the program's own `when_ended`). Each pool starts its
// threads when it is first given work: a process that runs no task (the invoker with a synchronous
// command) starts none.
class AsyncRuntime {
public:
    // Told of an exception that escaped a job, on the job's thread.
    using FailureHandler = std::function<void(std::exception_ptr)>;

    AsyncRuntime();
    AsyncRuntime(std::size_t workers, std::size_t blocking_threads);
    ~AsyncRuntime();

    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    void spawn(std::function<void()> task);
    void spawn_blocking(std::function<void()> work);

    // Runs the task on a worker once the delay has passed; no thread waits meanwhile. A wait still
    // pending when the runtime ends is dropped with its task.
    void spawn_after(std::chrono::milliseconds delay, std::function<void()> task);

    // Lets queued and running work finish, not the pending waits; used by short-lived processes
    // before they exit.
    void drain();

    // Runs `scope` on this thread with `handler` told of what escapes the jobs it spawns, and the
    // jobs those spawn in turn, so that a task's later steps fail the way it does. A job with no
    // handler is reported on standard output; either way the runtime goes on.
    static void with_failure_handler(std::shared_ptr<FailureHandler const> handler, std::function<void()> const& scope);

private:
    class LazyPool {
    public:
        explicit LazyPool(std::size_t threads) : m_threads(threads) { }
        asio::thread_pool& get();
        // The pool when it has started, else nullptr.
        asio::thread_pool* started();

    private:
        std::size_t m_threads;
        std::once_flag m_once;
        std::optional<asio::thread_pool> m_pool;
        std::atomic<bool> m_started { false };
    };

    std::function<void()> counted(std::function<void()> task);

    LazyPool m_workers;
    LazyPool m_blocking;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::size_t m_in_flight = 0;
};

}
