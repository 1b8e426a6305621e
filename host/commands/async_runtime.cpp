#include "commands/async_runtime.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <algorithm>
#include <memory>
#include <thread>

namespace vantrel {

namespace {

std::size_t worker_count()
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}


constexpr std::size_t default_blocking_threads = 16;

}

asio::thread_pool& AsyncRuntime::LazyPool::get()
{
    std::call_once(m_once, [this] {
        m_pool.emplace(m_threads);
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
    auto* workers = m_workers.started();
    auto* blocking = m_blocking.started();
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
    return [task = std::move(task), done = std::shared_ptr<Done>(new Done { this })] { task(); };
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
    timer->async_wait([this, timer, task = std::move(task)](std::error_code error) mutable {
        if (!error)
            spawn(std::move(task));
    });
}

void AsyncRuntime::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_in_flight == 0; });
}

}
