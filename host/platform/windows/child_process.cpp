#include "platform/os_error.h"
#include "platform/windows/native_process.h"

#include <windows.h>

namespace vantrel::platform {

ProcessId ChildProcess::id() const
{
    return m_native->id;
}

bool ChildProcess::is_running() const
{
    return WaitForSingleObject(m_native->handle.get(), 0) == WAIT_TIMEOUT;
}

Result<int> ChildProcess::wait() const
{
    if (WaitForSingleObject(m_native->handle.get(), INFINITE) != WAIT_OBJECT_0)
        return os_error(static_cast<int>(GetLastError()));
    DWORD code = 0;
    if (!GetExitCodeProcess(m_native->handle.get(), &code))
        return os_error(static_cast<int>(GetLastError()));
    return static_cast<int>(code);
}

}
