#pragma once

#include "platform/process.h"

#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <vector>

namespace vantrel::platform::windows {

// Reads one entry of a process snapshot into `entry` (Process32FirstW, then Process32NextW); false
// when there is none to read.
using ReadProcessEntry = std::function<bool(PROCESSENTRY32W& entry)>;

// The processes of a snapshot, read with `first` and then `next` until a read fails. The end of the
// list and an error stop the walk alike, and what was read before stands: a process that could not be
// read is no reason to lose the others.
std::vector<RunningProcess> read_process_entries(ReadProcessEntry const& first, ReadProcessEntry const& next);

}
