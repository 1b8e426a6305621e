#include "platform/atomic_file.h"

#include "platform/file_refusals.h"
#include "platform/os_error.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::platform {

namespace {

// As many links as the system itself follows in one path.
constexpr int most_link_hops = 40;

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

// The file that a chain of symbolic links ends at, or the path itself when it is no link. Renaming
// over a link would replace the link; the file the user linked to is the one to replace. A link to a
// missing file ends at that name, and the save creates it.
Result<std::filesystem::path> link_target(std::filesystem::path path)
{
    for (int hop = 0; hop < most_link_hops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::error_code error;
        auto next = std::filesystem::read_symlink(path, error);
        if (error)
            return os_error(error.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return os_error(ELOOP);
}

// What is at the end of the links now: nothing, or a regular file, which a save may replace.
Result<std::optional<struct stat>> replaceable(std::filesystem::path const& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::optional<struct stat> {};
        return os_error(errno);
    }
    if (!S_ISREG(info.st_mode))
        return not_a_regular_file();
    return std::optional<struct stat> { info };
}

bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS;
}

// Puts the new file at the target's name if nothing or a regular file is there when it happens. An
// existing entry is swapped with the new file in one step and looked at where the new file was: a
// regular file is removed, anything else is swapped back. No look comes before the step, so nothing
// put there in the meantime is replaced. Only on a file system without these renames is a look
// followed by a plain rename, with the moment between them open.
Result<void> put_in_place(std::filesystem::path const& temp, std::filesystem::path const& target)
{
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            struct stat old {};
            if (::lstat(temp.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
                ::unlink(temp.c_str());
                return {};
            }
            ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
            return not_a_regular_file();
        }
        if (!unsupported(errno))
            return os_error(errno);
    } else if (!unsupported(errno)) {
        return os_error(errno);
    }
    auto now = replaceable(target);
    if (!now)
        return now.error();
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return os_error(errno);
    return {};
}

// The temporary file of a failed save; what a failed swap back left at its name is no file of ours.
void remove_temporary(std::filesystem::path const& temp)
{
    struct stat info {};
    if (::lstat(temp.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(temp.c_str());
}

bool process_runs(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The process id in a temporary name ".<name>.<pid>.<n>.tmp" of this file, or nothing.
std::optional<pid_t> temporary_owner(std::string_view entry, std::string const& name)
{
    std::string prefix = "." + name + ".";
    constexpr std::string_view suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) || !entry.ends_with(suffix))
        return std::nullopt;
    auto middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    auto dot = middle.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    auto counter = middle.substr(dot + 1);
    if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    pid_t pid = 0;
    auto [end, error] = std::from_chars(middle.data(), middle.data() + dot, pid);
    if (error != std::errc {} || end != middle.data() + dot || pid <= 0)
        return std::nullopt;
    return pid;
}

// Removes what saves of this file left behind when they were killed before their rename. Those of
// a process that still runs may be a save in progress and stay.
void remove_stale_temporaries(std::filesystem::path const& folder, std::string const& name)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        auto entry = it->path().filename().string();
        auto owner = temporary_owner(entry, name);
        std::error_code kind_error;
        if (owner && !process_runs(*owner) && it->symlink_status(kind_error).type() == std::filesystem::file_type::regular)
            ::unlink(it->path().c_str());
    }
}

}

Result<void> write_file_atomically(std::filesystem::path const& path, std::string_view bytes)
{
    auto target = link_target(path);
    if (!target)
        return target.error();
    auto existing = replaceable(*target);
    if (!existing)
        return existing.error();
    if (*existing && ::access(target->c_str(), W_OK) != 0)
        return os_error(errno);

    auto folder = target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");
    auto name = target->filename().string();
    remove_stale_temporaries(folder, name);
    auto temp = folder / ("." + name + "." + std::to_string(::getpid()) + "." + std::to_string(temp_counter++) + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return os_error(errno);

    auto result = write_all(fd, bytes);
    if (result && *existing && ::fchmod(fd, (*existing)->st_mode & 07777) != 0)
        result = os_error(errno);
    if (result && ::fsync(fd) != 0)
        result = os_error(errno);
    if (::close(fd) != 0 && result)
        result = os_error(errno);
    if (result)
        result = put_in_place(temp, *target);
    if (!result) {
        remove_temporary(temp);
        return result;
    }
    sync_folder(folder);
    return {};
}

}
