#include "platform/linux/native_process.h"

#include "platform/linux/pidfd.h"
#include "platform/os_error.h"

#include <cerrno>
#include <map>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <thread>

namespace vantrel::platform {

namespace {

int exit_code_of(siginfo_t const& info)
{
    if (info.si_code == CLD_EXITED)
        return info.si_status;
    return 128 + info.si_status;
}

// One thread waits for the end of every child at once and reaps it, so that no ended child stays a
// zombie while this process runs.
class Reaper {
public:
    static Reaper& instance()
    {
        // Never destroyed: its thread runs until the process ends.
        static Reaper* reaper = new Reaper;
        return *reaper;
    }

    void watch(std::shared_ptr<NativeProcess> const& child)
    {
        std::lock_guard lock(m_mutex);
        int fd = child->pidfd.get();
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (m_epoll.get() < 0 || ::epoll_ctl(m_epoll.get(), EPOLL_CTL_ADD, fd, &event) != 0)
            return;
        m_children.emplace(fd, child);
    }

private:
    Reaper()
        : m_epoll(::epoll_create1(EPOLL_CLOEXEC))
    {
        if (m_epoll.get() >= 0)
            std::thread([this] { run(); }).detach();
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
            child = it->second;
        }
        if (!reap_if_ended(*child))
            return;
        std::lock_guard lock(m_mutex);
        ::epoll_ctl(m_epoll.get(), EPOLL_CTL_DEL, fd, nullptr);
        m_children.erase(fd);
    }

    Descriptor m_epoll;
    std::mutex m_mutex;
    std::map<int, std::shared_ptr<NativeProcess>> m_children;
};

}

bool reap_if_ended(NativeProcess& child)
{
    std::lock_guard lock(child.mutex);
    if (child.exit_code)
        return true;
    siginfo_t info {};
    if (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(child.pidfd.get()), &info, WEXITED | WNOHANG) != 0) {
        if (errno != ECHILD)
            return false;
        // Not ours to reap any more; it has ended all the same.
        child.exit_code = -1;
        return true;
    }
    if (info.si_pid == 0)
        return false;
    child.exit_code = exit_code_of(info);
    return true;
}

Result<ChildProcess> adopt_child(pid_t pid)
{
    int fd = ::pidfd_open(pid, 0);
    if (fd < 0) {
        int error = errno;
        // Without a pidfd the child can only be reaped by its id, by a wait of its own.
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
        }).detach();
        return os_error(error);
    }
    auto child = std::make_shared<NativeProcess>(pid, Descriptor(fd));
    Reaper::instance().watch(child);
    return ChildProcess(std::move(child));
}

ProcessId ChildProcess::id() const
{
    return static_cast<ProcessId>(m_native->pid);
}

bool ChildProcess::is_running() const
{
    {
        std::lock_guard lock(m_native->mutex);
        if (m_native->exit_code)
            return false;
    }
    pollfd ended { m_native->pidfd.get(), POLLIN, 0 };
    int ready = ::poll(&ended, 1, 0);
    if (ready == 0)
        return true;
    if (ready > 0)
        reap_if_ended(*m_native);
    return false;
}

Result<int> ChildProcess::wait() const
{
    for (;;) {
        if (reap_if_ended(*m_native)) {
            std::lock_guard lock(m_native->mutex);
            return *m_native->exit_code;
        }
        pollfd ended { m_native->pidfd.get(), POLLIN, 0 };
        if (::poll(&ended, 1, -1) < 0 && errno != EINTR)
            return os_error(errno);
    }
}

}
