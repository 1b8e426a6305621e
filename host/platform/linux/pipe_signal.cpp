#include "platform/pipe_signal.h"

#include <signal.h>

namespace vantrel::platform {

namespace {

void on_broken_pipe(int) { }

}

void ignore_broken_pipe_signal()
{
    // Caught rather than ignored: a caught signal is back to its default in every program this
    // process starts, while an ignored one would stay ignored there.
    struct sigaction action {};
    action.sa_handler = on_broken_pipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

}
