#include "commands/async_runtime.h"

#include <asio/post.hpp>

#include <algorithm>
#include <thread>

namespace vantrel {

namespace {

std::size_t worker_count()
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}

}

AsyncRuntime::AsyncRuntime()
    : m_workers(worker_count())
    , m_blocking(16)
{
}

AsyncRuntime::~AsyncRuntime()
{
    m_workers.stop();
    m_blocking.stop();
    m_workers.join();
    m_blocking.join();
}

void AsyncRuntime::spawn(std::function<void()> task)
{
    asio::post(m_workers, std::move(task));
}

void AsyncRuntime::spawn_blocking(std::function<void()> work)
{
    asio::post(m_blocking, std::move(work));
}

void AsyncRuntime::drain()
{
    m_workers.wait();
    m_blocking.wait();
}

}
