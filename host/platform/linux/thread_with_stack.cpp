/*
 * Runs a function on a new thread with a chosen stack size and waits for it to finish, so the
 * caller blocks just as a plain call would. The thread carries the given name.
 */
#include "platform/thread_with_stack.h"

#include "platform/os_error.h"

#include <pthread.h>

#include <string>

namespace vantrel::platform {

namespace {

struct ThreadStart {
    std::string name;
    std::function<void()> body;
};

void* thread_entry(void* argument)
{
    auto& start = *static_cast<ThreadStart*>(argument);
    // A thread name here holds at most 15 characters plus the null, and a longer one makes the
    // call fail, so the name is cut to fit.
    pthread_setname_np(pthread_self(), start.name.substr(0, 15).c_str());
    start.body();
    return nullptr;
}

std::string mebibytes(std::size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + "MiB";
}

}

Result<void> run_on_thread_with_stack(std::string const& name, std::size_t stack_bytes, std::function<void()> body)
{
    pthread_attr_t attributes;
    if (int error = pthread_attr_init(&attributes); error != 0)
        return Error { error, "unable to create thread with " + mebibytes(stack_bytes) + " stack: " + os_error_text(error) };
    int error = pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread {};
    // The thread reads `start` through a pointer into this frame, so the join below must come
    // before the function returns.
    ThreadStart start { name, std::move(body) };
    if (error == 0)
        error = pthread_create(&thread, &attributes, thread_entry, &start);
    pthread_attr_destroy(&attributes);
    if (error != 0)
        return Error { error, "unable to create thread with " + mebibytes(stack_bytes) + " stack: " + os_error_text(error) };
    if (int joined = pthread_join(thread, nullptr); joined != 0)
        return Error { joined, "failed to join on thread: " + os_error_text(joined) };
    return {};
}

}
