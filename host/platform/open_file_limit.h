#pragma once

namespace vantrel::platform {

// Raises this process's soft limit of open files to its hard limit, so that many running programs
// never leave the host short of descriptors. The programs it starts get the limit it was given.
// Called once at start, before any thread is made.
void raise_open_file_limit();

}
