#include "platform/linux/native_process.h"

#include "platform/descriptor.h"
#include "platform/linux/pidfd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

namespace vantrel::platform {

namespace {

int exit_code_of(siginfo_t const& info)
{
    if (info.si_code == CLD_EXITED)
        return info.si_status;
    return 128 + info.si_status;
}

// A child's pidfd is kept only in the lower three quarters of the soft open-file limit; the rest
// is left to everything else the host opens (files, the toolkit's own wake-ups), which must not
// fail because many started programs run.
bool leaves_headroom(int fd)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return static_cast<rlim_t>(fd) < limit.rlim_cur / 4 * 3;
}

// Children watched without a descriptor: each is asked every little while until it has ended.
class PollingReaper {
public:
    static PollingReaper& instance()
    {
        // Never destroyed: its thread runs until the process ends.
        static auto* reaper = new PollingReaper;
        return *reaper;
    }

    void watch(std::shared_ptr<NativeProcess> child)
    {
        std::lock_guard lock(m_mutex);
        m_children.push_back(std::move(child));
        if (!m_started) {
            try {
                std::thread([this] { run(); }).detach();
                m_started = true;
            } catch (std::system_error const&) {
                // No thread to spare: the child is reaped when somebody asks after it, and the
                // next watch tries again.
            }
        }
        m_waiting.notify_one();
    }

private:
    static constexpr std::chrono::milliseconds interval { 250 };

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_waiting.wait(lock, [this] { return !m_children.empty(); });
            auto children = m_children;
            lock.unlock();
            std::vector<NativeProcess*> ended;
            for (auto const& child : children) {
                if (reap_if_ended(*child) == ChildState::Ended)
                    ended.push_back(child.get());
            }
            lock.lock();
            std::erase_if(m_children, [&](auto const& child) { return std::find(ended.begin(), ended.end(), child.get()) != ended.end(); });
            m_waiting.wait_for(lock, interval);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_waiting;
    std::vector<std::shared_ptr<NativeProcess>> m_children;
    bool m_started = false;
};

// One thread waits on the pidfds of many children at once and reaps each as it ends, so that no
// ended child stays a zombie while this process runs. A pidfd is closed as soon as its child is
// reaped.
class PidfdReaper {
public:
    static PidfdReaper& instance()
    {
        // Never destroyed: its thread runs until the process ends.
        static auto* reaper = new PidfdReaper;
        return *reaper;
    }

    // False when the child cannot be watched this way; the pidfd is then closed.
    bool watch(std::shared_ptr<NativeProcess> const& child, Descriptor pidfd)
    {
        std::lock_guard lock(m_mutex);
        if (!started())
            return false;
        int fd = pidfd.get();
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (::epoll_ctl(m_epoll.get(), EPOLL_CTL_ADD, fd, &event) != 0)
            return false;
        m_children.emplace(fd, Watched { std::move(pidfd), child });
        return true;
    }

private:
    struct Watched {
        Descriptor pidfd;
        std::shared_ptr<NativeProcess> child;
    };

    // Made at the first watch that can have them; an epoll or a thread that cannot be had now
    // is asked for again at the next.
    bool started()
    {
        if (m_running)
            return true;
        Descriptor epoll(::epoll_create1(EPOLL_CLOEXEC));
        if (!epoll.is_open())
            return false;
        m_epoll = std::move(epoll);
        try {
            std::thread([this] { run(); }).detach();
        } catch (std::system_error const&) {
            m_epoll = Descriptor();
            return false;
        }
        m_running = true;
        return true;
    }

    void run()
    {
        epoll_event events[16];
        for (;;) {
            int count = ::epoll_wait(m_epoll.get(), events, 16, -1);
            for (int i = 0; i < count; ++i)
                reap(events[i].data.fd);
        }
    }

    void reap(int fd)
    {
        std::shared_ptr<NativeProcess> child;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_children.find(fd);
            if (it == m_children.end())
                return;
            child = it->second.child;
        }
        // A pidfd turns readable only when its child has ended; one that the system cannot tell
        // about is asked after from then on instead of waking this thread again and again.
        if (reap_if_ended(*child) != ChildState::Ended)
            PollingReaper::instance().watch(child);
        std::lock_guard lock(m_mutex);
        ::epoll_ctl(m_epoll.get(), EPOLL_CTL_DEL, fd, nullptr);
        m_children.erase(fd);
    }

    std::mutex m_mutex;
    bool m_running = false;
    Descriptor m_epoll;
    std::map<int, Watched> m_children;
};

}

ChildState reap_if_ended(NativeProcess& child)
{
    std::vector<std::function<void(int)>> waiting;
    int code = 0;
    {
        std::lock_guard lock(child.mutex);
        if (child.exit_code)
            return ChildState::Ended;
        siginfo_t info {};
        // The id is safe to ask by: it cannot go to another process before this child is reaped,
        // and only this layer reaps it, here.
        if (::waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG) != 0) {
            if (errno != ECHILD)
                return ChildState::Unknown;
            // Not ours to reap any more; it has ended all the same.
            child.exit_code = -1;
        } else if (info.si_pid == 0) {
            return ChildState::Running;
        } else {
            child.exit_code = exit_code_of(info);
        }
        code = *child.exit_code;
        waiting.swap(child.when_ended);
    }
    for (auto& ended : waiting)
        ended(code);
    return ChildState::Ended;
}

ChildProcess adopt_child(pid_t pid)
{
    auto child = std::make_shared<NativeProcess>(pid);
    Descriptor pidfd(::pidfd_open(pid, 0));
    bool watched = pidfd.is_open() && leaves_headroom(pidfd.get()) && PidfdReaper::instance().watch(child, std::move(pidfd));
    if (!watched)
        PollingReaper::instance().watch(child);
    return ChildProcess(std::move(child));
}

ProcessId ChildProcess::id() const
{
    return static_cast<ProcessId>(m_native->pid);
}

bool ChildProcess::is_running() const
{
    return reap_if_ended(*m_native) == ChildState::Running;
}

void ChildProcess::when_ended(std::function<void(int exit_code)> ended) const
{
    int code = 0;
    {
        std::lock_guard lock(m_native->mutex);
        if (!m_native->exit_code) {
            m_native->when_ended.push_back(std::move(ended));
            return;
        }
        code = *m_native->exit_code;
    }
    ended(code);
}

Result<int> ChildProcess::wait() const
{
    auto ended = std::make_shared<std::promise<int>>();
    auto code = ended->get_future();
    when_ended([ended](int exit_code) { ended->set_value(exit_code); });
    return code.get();
}

}
