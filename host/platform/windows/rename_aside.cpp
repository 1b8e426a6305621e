/*
 * Moves a file or folder to a free name beside it, built from its path and a suffix, and returns
 * the new path; the system refuses a taken name, and the next number is then tried.
 */
#include "platform/rename_aside.h"

#include "platform/os_error.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <string>

namespace vantrel::platform {

namespace {

constexpr int most_names_tried = 1000;

}

Result<std::filesystem::path> rename_aside(std::filesystem::path const& path, std::string_view suffix)
{
    auto from = path.wstring();
    auto wide_suffix = windows::widen(suffix);
    for (int number = 1; number <= most_names_tried; ++number) {
        // With path C:\a.txt and suffix .old, the names tried are C:\a.txt.old, then
        // C:\a.txt.old-2, C:\a.txt.old-3, and so on.
        auto name = from + wide_suffix + (number > 1 ? L"-" + std::to_wstring(number) : std::wstring());
        // Without MOVEFILE_REPLACE_EXISTING a taken name is refused, never replaced.
        if (MoveFileExW(from.c_str(), name.c_str(), 0))
            return std::filesystem::path(name);
        DWORD error = GetLastError();
        // Only a taken name moves on to the next number; any other error ends the search at once.
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return os_error(static_cast<int>(error));
    }
    // Every one of the 1,000 names was taken.
    return os_error(ERROR_ALREADY_EXISTS);
}

}
