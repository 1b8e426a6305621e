#pragma once

#include "support/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vantrel::platform {

// What /proc/PID/stat tells of a process; its start time (in clock ticks since boot) tells this
// process from a later one that got the same id.
struct ProcessStat {
    char state = '?';
    pid_t parent = 0;
    std::uint64_t start_time = 0;
};

std::optional<ProcessStat> read_process_stat(pid_t pid);

// The file name of the process's executable without " (deleted)"; where that cannot be read, the
// last component of the first word of its command line; empty when neither tells a name.
std::string image_name_of(pid_t pid);

struct ProcessRow {
    pid_t pid = 0;
    ProcessStat stat;
    std::string image_name;
};

// Every process of /proc that has not ended (zombies are left out).
Result<std::vector<ProcessRow>> read_process_table();

}
