#pragma once

namespace vantrel::platform {

// Releases a descriptor that refers to a started process; the process itself keeps running.
void close_process_handle(int process_fd);

}
