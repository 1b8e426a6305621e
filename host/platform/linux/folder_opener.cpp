/*
 * Opens a folder in the desktop's file manager by starting xdg-open on it in a new session. The
 * started child is handed to the reaper so that it never stays a zombie.
 */
#include "platform/folder_opener.h"

#include "platform/linux/native_process.h"
#include "platform/linux/process_spawn.h"

namespace vantrel::platform {

Result<void> open_folder_in_file_manager(std::string const& folder)
{
    auto program = find_program("xdg-open");
    if (!program)
        return program.error();
    SpawnRequest request;
    request.program = *program;
    request.argv = { *program, folder };
    // All three streams go to the null device, so the opener neither reads this process's input
    // nor writes into its output.
    request.input = Stream::NullDevice;
    request.output = Stream::NullDevice;
    request.errors = Stream::NullDevice;
    request.session = Session::New;
    auto spawned = spawn(request);
    if (!spawned)
        return spawned.error();
    // Reaped when it ends; nobody looks at its exit.
    (void)adopt_child(spawned->pid);
    return {};
}

}
