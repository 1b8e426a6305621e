#include "platform/pipe_signal.h"

#include <csignal>

namespace vantrel::platform {

void ignore_broken_pipe_signal()
{
    std::signal(SIGPIPE, SIG_IGN);
}

}
