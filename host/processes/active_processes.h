#pragma once

#include "platform/descriptor.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel {

// A child that launch_app started: its process id and the system's reference to the process
// (closed with the entry; closing it never ends the process).
class StartedChild {
public:
    StartedChild(int pid, platform::NativeHandle process_fd)
        : m_pid(pid)
        , m_process_fd(process_fd)
    {
    }

    int pid() const { return m_pid; }
    platform::NativeHandle process_fd() const { return m_process_fd.get(); }

private:
    int m_pid = -1;
    platform::Descriptor m_process_fd;
};

struct TrackedProcess {
    int pid;
    platform::NativeHandle process_fd;
};

// The table of directly started children by app key.
class ActiveProcesses {
public:
    void insert(std::string const& app_key, StartedChild child);
    std::optional<TrackedProcess> find(std::string const& app_key) const;
    void remove(std::string const& app_key);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, StartedChild> m_children;
};

}
