#pragma once

#include "platform/descriptor.h"
#include "platform/windows/native_process.h"
#include "support/result.h"

#include <memory>
#include <string>

// How this layer starts programs: the process facility and the folder opener both go through it.
namespace vantrel::platform::windows {

// The three standard streams a started program gets, each an inheritable handle or none.
struct Streams {
    Descriptor input;
    Descriptor output;
    Descriptor errors;
};

// A handle of this process made inheritable for one start; none when there is no such stream.
Descriptor inheritable_copy(void* handle);

// The host's own standard streams, made inheritable for one start.
Streams host_streams();

// The null device, inheritable, for reading or for writing.
Descriptor inheritable_null_device(unsigned long access);

// The folders the system's own tools live in.
enum class SystemFolder {
    System,  // GetSystemDirectoryW: cmd.exe, taskkill.exe
    Windows, // GetWindowsDirectoryW: explorer.exe
};

// The path of the tool `file_name` in that folder. Never the program search: it looks in the host's
// folder and the current folder first, where a program of the same name would run in the tool's place.
Result<std::wstring> system_tool(SystemFolder folder, wchar_t const* file_name);

// Starts the program with this command line, these creation flags and exactly these streams: only
// they are inherited, none of the host's other handles. A program path that names nothing is
// "program not found"; any other failure is the system's error.
Result<std::shared_ptr<NativeProcess>> start_process(std::wstring const& program, std::wstring command_line,
    std::wstring const& folder, unsigned long flags, Streams const& streams);

}
