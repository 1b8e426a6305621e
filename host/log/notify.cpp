/*
 * Queues notifications for one detached worker thread that the first post starts. The worker waits
 * on the condition variable, takes the oldest title and body and calls the service with the lock
 * released, so a post never waits on the service.
 */
#include "log/notify.h"

#include "platform/notifications.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace vantrel {

namespace {

class NotificationWorker {
public:
    void post(std::string title, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_pending.emplace_back(std::move(title), std::move(body));
        // m_started is read and set under the mutex, so concurrent first posts start a single
        // thread.
        if (!m_started) {
            m_started = true;
            std::thread([this] { run(); }).detach();
        }
        m_ready.notify_one();
    }

private:
    void run()
    {
        while (true) {
            std::unique_lock lock(m_mutex);
            // The predicate covers spurious wakeups and posts that landed before the worker began
            // to wait.
            m_ready.wait(lock, [this] { return !m_pending.empty(); });
            auto [title, body] = std::move(m_pending.front());
            m_pending.pop_front();
            // Released before the service call so posts can queue while a notification is shown.
            lock.unlock();
            platform::show_notification(title, body);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::pair<std::string, std::string>> m_pending;
    bool m_started = false;
};

}

void notify_user(std::string const& title, std::string const& body)
{
    // Never destroyed: the worker may still be inside the service call when the process exits.
    static auto* worker = new NotificationWorker;
    worker->post(title, body);
}

}
