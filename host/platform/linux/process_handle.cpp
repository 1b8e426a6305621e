/*
 * Closes a process descriptor; a negative value holds none and is skipped.
 */
#include "platform/process_handle.h"

#include <unistd.h>

namespace vantrel::platform {

void close_process_handle(int process_fd)
{
    if (process_fd >= 0)
        ::close(process_fd);
}

}
