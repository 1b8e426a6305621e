#include "platform/folder_opener.h"

#include "platform/windows/command_line.h"
#include "platform/windows/program_start.h"

#include <windows.h>

namespace vantrel::platform {

Result<void> open_folder_in_file_manager(std::filesystem::path const& folder)
{
    auto explorer = windows::find_program(L"explorer");
    if (!explorer)
        return explorer.error();
    // No creation flags, the host's streams; nobody looks at its exit.
    auto started = windows::start_process(*explorer, L"explorer " + windows::quoted_argument(folder.wstring()), L"", 0,
        windows::host_streams());
    if (!started)
        return started.error();
    return {};
}

}
