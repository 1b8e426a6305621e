/*
 * Collects a process snapshot's entries as id and UTF-8 name pairs, driven by the two reader
 * callbacks.
 */
#include "platform/windows/process_entries.h"

#include "platform/windows/wide_text.h"

namespace vantrel::platform::windows {

std::vector<RunningProcess> read_process_entries(ReadProcessEntry const& first, ReadProcessEntry const& next)
{
    std::vector<RunningProcess> processes;
    PROCESSENTRY32W entry {};
    entry.dwSize = sizeof entry;
    for (bool more = first(entry); more; more = next(entry)) {
        // wcsnlen bounded by MAX_PATH keeps a name without a NUL from overrunning the field.
        std::wstring_view name(entry.szExeFile, wcsnlen(entry.szExeFile, MAX_PATH));
        processes.push_back({ entry.th32ProcessID, narrow(name) });
    }
    return processes;
}

}
