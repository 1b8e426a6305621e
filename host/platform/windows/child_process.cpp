#include "platform/os_error.h"
#include "platform/windows/native_process.h"

#include <windows.h>

#include <memory>
#include <thread>

namespace vantrel::platform {

namespace {

int exit_code_of(HANDLE process)
{
    DWORD code = 0;
    return GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
}

// One caller waiting for a process's end, owned by the system's wait until it has fired.
struct EndWatch {
    std::shared_ptr<NativeProcess> process;
    std::function<void(int)> ended;
};

void CALLBACK process_ended(PTP_CALLBACK_INSTANCE, void* context, PTP_WAIT wait, TP_WAIT_RESULT)
{
    std::unique_ptr<EndWatch> watch(static_cast<EndWatch*>(context));
    // Freed once this callback returns.
    CloseThreadpoolWait(wait);
    watch->ended(exit_code_of(watch->process->handle.get()));
}

}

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

void ChildProcess::when_ended(std::function<void(int exit_code)> ended) const
{
    // The system's thread pool waits on the handle; no thread of ours is held meanwhile.
    auto watch = std::make_unique<EndWatch>(EndWatch { m_native, std::move(ended) });
    PTP_WAIT wait = CreateThreadpoolWait(process_ended, watch.get(), nullptr);
    if (!wait) {
        // The pool has no wait to give: a thread of its own waits instead.
        std::thread([watch = std::shared_ptr<EndWatch>(std::move(watch))] {
            WaitForSingleObject(watch->process->handle.get(), INFINITE);
            watch->ended(exit_code_of(watch->process->handle.get()));
        }).detach();
        return;
    }
    SetThreadpoolWait(wait, m_native->handle.get(), nullptr);
    watch.release();
}

}
