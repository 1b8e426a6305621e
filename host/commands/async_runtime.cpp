/*
 * Runs tasks on two lazily started asio pools and counts each queued job, so drain can wait for
 * the count to reach zero. A failure handler travels with the work: counted captures the spawning
 * thread's current handler, and run_guarded installs it on the pool thread while the job runs.
 * Jobs that the job spawns capture the same handler in turn.
 */
#include "commands/async_runtime.h"

#include "support/exception_text.h"
#include "support/logging.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace vantrel {

namespace {

std::size_t worker_count()
{
    // An unknown concurrency (0) gives 2 workers; 16 hardware threads give 8.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}


constexpr std::size_t default_blocking_threads = 16;

// Each thread's handler for the jobs spawned from it; empty outside any handler scope.
thread_local std::shared_ptr<AsyncRuntime::FailureHandler const> current_failure_handler;

// Makes a handler this thread's current one for a scope, and puts the outer one back after it.
class HandlerScope {
public:
    explicit HandlerScope(std::shared_ptr<AsyncRuntime::FailureHandler const> handler)
        : m_outer(std::exchange(current_failure_handler, std::move(handler)))
    {
    }
    ~HandlerScope() { current_failure_handler = std::move(m_outer); }
    HandlerScope(HandlerScope const&) = delete;
    HandlerScope& operator=(HandlerScope const&) = delete;

private:
    std::shared_ptr<AsyncRuntime::FailureHandler const> m_outer;
};

// Runs the job under its handler; what escapes goes to the handler, never out of the pool's thread.
void run_guarded(std::function<void()> const& job, std::shared_ptr<AsyncRuntime::FailureHandler const> const& handler)
{
    HandlerScope scope(handler);
    try {
        job();
    } catch (...) {
        auto failure = std::current_exception();
        if (handler) {
            try {
                (*handler)(failure);
            } catch (...) {
                log_record("vantrel::runtime", LogLevel::Error, "a task's failure could not be reported: " + exception_text(std::current_exception()));
            }
        } else {
            log_record("vantrel::runtime", LogLevel::Error, "a task failed: " + exception_text(failure));
        }
    }
}

}

void AsyncRuntime::with_failure_handler(std::shared_ptr<FailureHandler const> handler, std::function<void()> const& scope)
{
    HandlerScope within(std::move(handler));
    scope();
}

asio::thread_pool& AsyncRuntime::LazyPool::get()
{
    std::call_once(m_once, [this] {
        m_pool.emplace(m_threads);
        // Set with release after the pool exists, so started() seeing true with acquire also sees
        // the constructed pool.
        m_started.store(true, std::memory_order_release);
    });
    return *m_pool;
}

asio::thread_pool* AsyncRuntime::LazyPool::started()
{
    return m_started.load(std::memory_order_acquire) ? &*m_pool : nullptr;
}

AsyncRuntime::AsyncRuntime()
    : AsyncRuntime(worker_count(), default_blocking_threads)
{
}

AsyncRuntime::AsyncRuntime(std::size_t workers, std::size_t blocking_threads)
    : m_workers(workers)
    , m_blocking(blocking_threads)
{
}

AsyncRuntime::~AsyncRuntime()
{
    // started() never creates a pool, so a runtime that was never given work starts no threads
    // just to stop them.
    auto* workers = m_workers.started();
    auto* blocking = m_blocking.started();
    // Both pools are stopped before either is joined, so neither waits behind the other's queue;
    // jobs not yet begun are abandoned.
    for (auto* pool : { workers, blocking }) {
        if (pool)
            pool->stop();
    }
    for (auto* pool : { workers, blocking }) {
        if (pool)
            pool->join();
    }
}

std::function<void()> AsyncRuntime::counted(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        // Counted before posting, so drain cannot see zero between a spawn and the job's start; a
        // job that spawns another adds one before its own count is released.
        ++m_in_flight;
    }
    // Shared so that a task the runtime drops unrun still counts itself out.
    struct Done {
        AsyncRuntime* runtime;
        ~Done()
        {
            std::lock_guard lock(runtime->m_mutex);
            if (--runtime->m_in_flight == 0)
                runtime->m_idle.notify_all();
        }
    };
    return [task = std::move(task), handler = current_failure_handler, done = std::shared_ptr<Done>(new Done { this })] {
        run_guarded(task, handler);
    };
}

void AsyncRuntime::spawn(std::function<void()> task)
{
    asio::post(m_workers.get(), counted(std::move(task)));
}

void AsyncRuntime::spawn_blocking(std::function<void()> work)
{
    asio::post(m_blocking.get(), counted(std::move(work)));
}

void AsyncRuntime::spawn_after(std::chrono::milliseconds delay, std::function<void()> task)
{
    auto timer = std::make_shared<asio::steady_timer>(m_workers.get(), delay);
    // The timer's callback runs outside any job: the task takes the handler of the job that set it.
    timer->async_wait([this, timer, task = std::move(task), handler = current_failure_handler](std::error_code error) mutable {
        // Any wait error skips the task; the task is counted only here, so drain does not wait for
        // pending timers.
        if (!error)
            with_failure_handler(handler, [&] { spawn(std::move(task)); });
    });
}

void AsyncRuntime::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_in_flight == 0; });
}

}
