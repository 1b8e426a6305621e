#pragma once

#include "platform/descriptor.h"
#include "support/result.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vantrel::platform {

enum class Stream {
    Inherited,
    NullDevice,
    Pipe,
};

enum class Session {
    Same,
    New,
};

struct SpawnRequest {
    std::string program; // a path, relative ones from this process's folder; no search
    std::vector<std::string> argv;
    std::optional<std::string> working_folder;
    Stream input = Stream::Inherited;
    Stream output = Stream::Inherited;
    Stream errors = Stream::Inherited;
    Session session = Session::Same;
};

struct Spawned {
    pid_t pid = 0;
    Descriptor output; // read ends of the piped streams
    Descriptor errors;
};

// Starts the program with every signal at its default and none blocked, whatever the starting
// thread has, no descriptor but the three standard streams, and the open-file limit and the
// environment this process was given. The failure's code is the errno
// of the start; a program path that names nothing is "program not found", as for the searches
// below.
Result<Spawned> spawn(SpawnRequest const& request);

// The first executable file of that name on the program search path; "program not found" when
// there is none.
Result<std::string> find_program(std::string const& name);

// An executable file of that name in the folder of this program's own executable.
Result<std::string> find_beside_own_executable(std::string const& name);

// The wait status of a child as an exit code; a signal's end is 128 + its number.
int exit_code_of_status(int status);

}
