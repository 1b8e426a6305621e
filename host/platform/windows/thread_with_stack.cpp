/*
 * Runs a function to completion on a new named thread whose stack size the caller chooses, and
 * blocks until that thread ends. The start record lives on the caller's stack, which works only
 * because the thread is joined before this returns.
 */
#include "platform/thread_with_stack.h"

#include "platform/os_error.h"
#include "platform/windows/wide_text.h"

#include <windows.h>
#include <process.h>

namespace vantrel::platform {

namespace {

struct ThreadStart {
    std::string name;
    std::function<void()> body;
};

// Looked up at run time: thread names came with Windows 10 1607, and the compiler's headers may not
// declare the call.
void name_this_thread(std::string const& name)
{
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    auto set = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    // Without the call, the thread is left unnamed. The name is cut to its first 15 bytes of UTF-8
    // before widening.
    if (set)
        set(GetCurrentThread(), windows::widen(name.substr(0, 15)).c_str());
}

unsigned __stdcall thread_entry(void* argument)
{
    auto& start = *static_cast<ThreadStart*>(argument);
    name_this_thread(start.name);
    start.body();
    return 0;
}

// Counts whole mebibytes, rounded down: 1,572,864 bytes reads as 1MiB.
std::string mebibytes(std::size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + "MiB";
}

}

Result<void> run_on_thread_with_stack(std::string const& name, std::size_t stack_bytes, std::function<void()> body)
{
    // The stack size is passed as a reservation of address space
    // (STACK_SIZE_PARAM_IS_A_RESERVATION), not as memory committed up front.
    ThreadStart start { name, std::move(body) };
    // Through the C library, so that the thread has its own C library state.
    auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, static_cast<unsigned>(stack_bytes), thread_entry, &start,
        STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    // _beginthreadex returns 0 on failure and leaves the system's error code in _doserrno.
    if (!thread) {
        int error = static_cast<int>(_doserrno);
        return Error { error, "unable to create thread with " + mebibytes(stack_bytes) + " stack: " + os_error_text(error) };
    }
    Result<void> result;
    // A failed wait is reported, but the handle is still closed before returning.
    if (WaitForSingleObject(thread, INFINITE) != WAIT_OBJECT_0) {
        int error = static_cast<int>(GetLastError());
        result = Error { error, "failed to join on thread: " + os_error_text(error) };
    }
    CloseHandle(thread);
    return result;
}

}
