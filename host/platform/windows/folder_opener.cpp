#include "platform/folder_opener.h"

#include "platform/windows/command_line.h"
#include "platform/windows/folder_opener.h"
#include "platform/windows/program_start.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace vantrel::platform {

std::wstring windows::explorer_command_line(std::string const& folder)
{
    return L"explorer " + quoted_argument(widen(folder));
}

Result<void> open_folder_in_file_manager(std::string const& folder)
{
    auto explorer = windows::system_tool(windows::SystemFolder::Windows, L"explorer.exe");
    if (!explorer)
        return explorer.error();
    // No creation flags, the host's streams; nobody looks at its exit.
    auto started = windows::start_process(*explorer, windows::explorer_command_line(folder), L"", 0,
        windows::host_streams());
    if (!started)
        return started.error();
    return {};
}

}
