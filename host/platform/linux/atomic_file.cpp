#include "platform/atomic_file.h"

#include "platform/os_error.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::platform {

namespace {

std::atomic<unsigned> temp_counter { 0 };

Result<void> write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

void sync_folder(std::filesystem::path const& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

Result<void> write_file_atomically(std::filesystem::path const& path, std::string_view bytes)
{
    struct stat existing {};
    bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0)
        return os_error(errno);

    auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    auto temp = folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(temp_counter++) + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return os_error(errno);

    auto result = write_all(fd, bytes);
    if (result && exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        result = os_error(errno);
    if (result && ::fsync(fd) != 0)
        result = os_error(errno);
    if (::close(fd) != 0 && result)
        result = os_error(errno);
    if (result && ::rename(temp.c_str(), path.c_str()) != 0)
        result = os_error(errno);
    if (!result) {
        ::unlink(temp.c_str());
        return result;
    }
    sync_folder(folder);
    return {};
}

}
