/*
 * Keeps a mutex-guarded map from app key to started child. Every change goes through guarded, so
 * an exception thrown inside a change marks the table poisoned. After that, every call returns
 * without touching the map.
 */
#include "processes/active_processes.h"

#include <utility>

namespace vantrel {

namespace {

// Runs `change` under the lock unless the table is poisoned; a failure inside poisons it.
template<typename Change>
bool guarded(std::mutex& mutex, bool& poisoned, Change&& change)
{
    std::lock_guard lock(mutex);
    if (poisoned)
        return false;
    try {
        // The exception still reaches the caller; only later calls see the poison.
        change();
    } catch (...) {
        poisoned = true;
        throw;
    }
    return true;
}

}

std::optional<platform::ChildProcess> ActiveProcesses::insert(std::string const& app_key, platform::ChildProcess child)
{
    std::optional<platform::ChildProcess> refused;
    // A second insert under the same key replaces the earlier child.
    bool recorded = guarded(m_mutex, m_poisoned, [&] { m_children.insert_or_assign(app_key, std::move(child)); });
    // A poisoned table refuses the child and hands it back, so the caller still owns it.
    if (!recorded)
        refused.emplace(std::move(child));
    return refused;
}

bool ActiveProcesses::inspect(std::string const& app_key, std::function<EntryVerdict(platform::ChildProcess const&)> const& inspect)
{
    bool found = false;
    // The callback runs under the lock, so it must not call back into this table: the mutex is not
    // recursive.
    guarded(m_mutex, m_poisoned, [&] {
        auto it = m_children.find(app_key);
        if (it == m_children.end())
            return;
        found = true;
        if (inspect(it->second) == EntryVerdict::Remove)
            m_children.erase(it);
    });
    // True when the key was present, even if the callback had the entry removed; false when the
    // key is absent or the table is poisoned.
    return found;
}

void ActiveProcesses::remove(std::string const& app_key)
{
    guarded(m_mutex, m_poisoned, [&] { m_children.erase(app_key); });
}

}
