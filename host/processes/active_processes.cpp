#include "processes/active_processes.h"

#include "platform/process_handle.h"

#include <utility>

namespace vantrel {

StartedChild::StartedChild(int pid, int process_fd)
    : m_pid(pid)
    , m_process_fd(process_fd)
{
}

StartedChild::~StartedChild()
{
    platform::close_process_handle(m_process_fd);
}

StartedChild::StartedChild(StartedChild&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1))
    , m_process_fd(std::exchange(other.m_process_fd, -1))
{
}

StartedChild& StartedChild::operator=(StartedChild&& other) noexcept
{
    if (this != &other) {
        platform::close_process_handle(m_process_fd);
        m_pid = std::exchange(other.m_pid, -1);
        m_process_fd = std::exchange(other.m_process_fd, -1);
    }
    return *this;
}

void ActiveProcesses::insert(std::string const& app_key, StartedChild child)
{
    std::lock_guard lock(m_mutex);
    m_children.insert_or_assign(app_key, std::move(child));
}

std::optional<TrackedProcess> ActiveProcesses::find(std::string const& app_key) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_children.find(app_key);
    if (it == m_children.end())
        return std::nullopt;
    return TrackedProcess { it->second.pid(), it->second.process_fd() };
}

void ActiveProcesses::remove(std::string const& app_key)
{
    std::lock_guard lock(m_mutex);
    m_children.erase(app_key);
}

}
