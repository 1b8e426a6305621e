#include "catalogue/spread_work.h"

#include <algorithm>
#include <system_error>

namespace vantrel {

namespace {

// A few threads take most of the gain of overlapping many small reads; more would take the
// processor from the interface and other programs for little.
constexpr std::size_t most_threads = 4;
// Fewer items than this waiting per thread cost more in starting a thread than they save.
constexpr std::size_t least_items_per_thread = 16;

}

SpreadWork::SpreadWork(platform::PathKinds& kinds)
    : m_kinds(kinds)
    // Asked once: the system reads a file to answer.
    , m_most_helpers(std::min<std::size_t>(std::max(std::thread::hardware_concurrency(), 1u), most_threads) - 1)
{
}

SpreadWork::~SpreadWork()
{
    {
        std::lock_guard lock(m_mutex);
        m_adding_done = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (auto& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void SpreadWork::add(Item item)
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(item));
    }
    m_wake.notify_one();
    start_thread_if_behind();
}

void SpreadWork::start_thread_if_behind()
{
    if (m_threads.size() >= m_most_helpers)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.size() < (m_threads.size() + 1) * least_items_per_thread)
            return;
    }
    try {
        m_threads.emplace_back([this] { run_items(); });
    } catch (std::system_error const&) {
        // No thread to be had: the threads already running share the work.
    }
}

void SpreadWork::run_items()
{
    platform::FileCache files(m_kinds);
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return !m_waiting.empty() || m_adding_done; });
        if (m_waiting.empty())
            return;
        Item item = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        try {
            item(files);
        } catch (...) {
            lock.lock();
            if (!m_failure)
                m_failure = std::current_exception();
            m_waiting.clear();
            m_adding_done = true;
            m_wake.notify_all();
            return;
        }
        lock.lock();
    }
}

void SpreadWork::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_adding_done = true;
    }
    m_wake.notify_all();
    run_items();
    for (auto& thread : m_threads)
        thread.join();
    m_threads.clear();
    if (m_failure)
        std::rethrow_exception(m_failure);
}

}
