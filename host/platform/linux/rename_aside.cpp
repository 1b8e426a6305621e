#include "platform/rename_aside.h"

#include "platform/os_error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vantrel::platform {

namespace {

constexpr int most_names_tried = 1000;

// 0, or the errno of the failure; EEXIST when the new name is taken.
int rename_without_replacing(std::filesystem::path const& from, std::filesystem::path const& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second name for the file, then the first one removed.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (::unlink(from.c_str()) != 0) {
        int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

}

Result<std::filesystem::path> rename_aside(std::filesystem::path const& path, std::string_view suffix)
{
    for (int number = 1; number <= most_names_tried; ++number) {
        auto name = path.string() + std::string(suffix) + (number > 1 ? "-" + std::to_string(number) : "");
        int error = rename_without_replacing(path, name);
        if (error == 0)
            return std::filesystem::path(name);
        if (error != EEXIST)
            return os_error(error);
    }
    return os_error(EEXIST);
}

}
