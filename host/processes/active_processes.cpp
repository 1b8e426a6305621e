#include "processes/active_processes.h"

#include <utility>

namespace vantrel {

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
