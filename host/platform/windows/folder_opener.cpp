#include "platform/folder_opener.h"

#include "platform/windows/command_line.h"
#include "platform/windows/folder_opener.h"
#include "platform/windows/program_start.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace vantrel::platform {

std::wstring windows::explorer_command_line(std::string const& folder)
{
    std::wstring path = widen(folder);
    // Explorer reads a comma outside quotes as the end of one of its own switches.
    if (path.find(L',') != std::wstring::npos)
        return L"explorer " + always_quoted_argument(path);
    return L"explorer " + quoted_argument(path);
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
