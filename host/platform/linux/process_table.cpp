#include "platform/linux/process_table.h"

#include "platform/descriptor.h"
#include "platform/os_error.h"
#include "platform/process.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::platform {

namespace {

std::string proc_path(pid_t pid, char const* entry)
{
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

// Reads at most `limit` bytes of a /proc file; nothing when it cannot be opened.
std::optional<std::string> read_proc_file(std::string const& path, std::size_t limit, char stop_at = '\n')
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    std::string text;
    char buffer[1024];
    while (text.size() < limit) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (std::memchr(buffer, stop_at, static_cast<std::size_t>(n)))
            break;
    }
    return text;
}

std::string_view last_component(std::string_view path)
{
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

template<typename T>
bool parse_number(std::string_view text, T& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<pid_t> pid_of_entry(char const* name)
{
    pid_t pid = 0;
    if (!parse_number(std::string_view(name), pid) || pid <= 0)
        return std::nullopt;
    return pid;
}

}

std::optional<ProcessStat> read_process_stat(pid_t pid)
{
    auto text = read_proc_file(proc_path(pid, "stat"), 4096);
    if (!text)
        return std::nullopt;
    // "pid (comm) state ppid ..."; comm may hold blanks and parentheses, so fields count from the
    // last ')'.
    auto close = text->rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::string_view rest(*text);
    rest.remove_prefix(close + 1);
    std::vector<std::string_view> fields;
    while (!rest.empty() && fields.size() < 20) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\n'))
            rest.remove_prefix(1);
        auto end = rest.find_first_of(" \n");
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    // Fields 3, 4 and 22 of the stat line: state, parent, start time.
    ProcessStat stat;
    if (fields.size() < 20 || fields[0].size() != 1 || !parse_number(fields[1], stat.parent)
        || !parse_number(fields[19], stat.start_time))
        return std::nullopt;
    stat.state = fields[0].front();
    return stat;
}

namespace {

// The path of the process's executable, read from its "exe" link; an errno when it cannot be read.
Result<std::string> executable_path_of(pid_t pid)
{
    auto exe = proc_path(pid, "exe");
    char target[PATH_MAX];
    ssize_t length = ::readlink(exe.c_str(), target, sizeof target);
    if (length < 0)
        return os_error(errno);
    if (length == 0 || static_cast<std::size_t>(length) >= sizeof target)
        return os_error(ENAMETOOLONG);
    std::string path(target, static_cast<std::size_t>(length));
    constexpr std::string_view deleted = " (deleted)";
    // The mark of a deleted executable; a file that is really named so still has a link.
    struct stat info { };
    if (path.ends_with(deleted) && ::stat(exe.c_str(), &info) == 0 && info.st_nlink == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

}

std::string image_name_of(pid_t pid)
{
    if (auto executable = executable_path_of(pid))
        return std::string(last_component(*executable));
    auto command_line = read_proc_file(proc_path(pid, "cmdline"), 64 * 1024, '\0');
    if (!command_line)
        return {};
    std::string_view first_word(command_line->c_str());
    return std::string(last_component(first_word));
}

Result<std::vector<ProcessRow>> read_process_table()
{
    DIR* dir = ::opendir("/proc");
    if (!dir)
        return os_error(errno);
    std::vector<ProcessRow> rows;
    while (dirent* entry = ::readdir(dir)) {
        auto pid = pid_of_entry(entry->d_name);
        if (!pid)
            continue;
        // A process that ends while the table is read is simply not in it.
        auto stat = read_process_stat(*pid);
        if (!stat || stat->state == 'Z' || stat->state == 'X')
            continue;
        rows.push_back({ *pid, *stat, image_name_of(*pid) });
    }
    ::closedir(dir);
    return rows;
}

Result<std::vector<RunningProcess>> running_processes()
{
    // Names only: the stat line, which the table reads for parents and states, costs most of a walk.
    DIR* dir = ::opendir("/proc");
    if (!dir)
        return os_error(errno);
    std::vector<RunningProcess> processes;
    while (dirent* entry = ::readdir(dir)) {
        auto pid = pid_of_entry(entry->d_name);
        if (!pid)
            continue;
        // An ended process has neither an executable nor a command line.
        auto name = image_name_of(*pid);
        if (!name.empty())
            processes.push_back({ static_cast<ProcessId>(*pid), std::move(name) });
    }
    ::closedir(dir);
    return processes;
}

Result<std::string> executable_of(ProcessId id)
{
    return executable_path_of(static_cast<pid_t>(id));
}

}
