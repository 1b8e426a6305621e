#pragma once

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vantrel::test_files {

// A character device with the numbers of /dev/null, in a test's own folder: a fault that replaces or
// writes it harms nothing of the system. False where this process may not make one (only the
// superuser may); the case is then left out.
inline bool make_null_device(std::filesystem::path const& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

// A pipe with neither end open: opening one end waits for the other.
inline bool make_pipe(std::filesystem::path const& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// A pipe with a reader that reads nothing, filled to the brim: a blocking write to it waits for
// ever. Answers the reader's descriptor, to be closed by the caller; -1 on failure.
inline int make_full_pipe(std::filesystem::path const& path)
{
    if (!make_pipe(path))
        return -1;
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    char block[4096] {};
    while (writer >= 0 && ::write(writer, block, sizeof block) > 0) { }
    if (writer >= 0)
        ::close(writer);
    return reader;
}

}
