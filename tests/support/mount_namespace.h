#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel::test_files {

// Writes `text` to a file of /proc/self, as the user-namespace maps are set.
inline bool write_proc(char const* name, std::string const& text)
{
    int fd = ::open(name, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// What became of a body run in a mount namespace of its own.
struct MountNamespaceRun {
    std::optional<std::string> skipped; // why none could be made
    int status = -1; // the body's answer; -1 when it did not finish
};

// Runs `body` in a child process with a mount namespace of its own, so that what it mounts is seen
// by it alone and goes when it ends: as the superuser a namespace of mounts only, otherwise inside
// a user namespace that maps this user to itself.
inline MountNamespaceRun run_in_mount_namespace(std::function<int()> const& body)
{
    int report[2];
    if (::pipe(report) != 0)
        return { "no pipe: " + std::string(std::strerror(errno)) };
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    pid_t pid = ::fork();
    if (pid < 0)
        return { "no child process: " + std::string(std::strerror(errno)) };
    if (pid == 0) {
        ::close(report[0]);
        auto fail = [&](char const* what) {
            std::string reason = std::string(what) + ": " + std::strerror(errno);
            (void)::write(report[1], reason.data(), reason.size());
            ::_exit(126);
        };
        if (uid == 0) {
            if (::unshare(CLONE_NEWNS) != 0)
                fail("unshare(CLONE_NEWNS)");
        } else {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                fail("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
            if (!write_proc("/proc/self/setgroups", "deny") || !write_proc("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
                || !write_proc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                fail("mapping the user");
        }
        // Nothing mounted here reaches the namespace of the tests.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            fail("making the mounts private");
        ::close(report[1]);
        ::_exit(body());
    }
    ::close(report[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return { "the child was lost" };
    if (!reason.empty())
        return { "no mount namespace here (" + reason + ")" };
    return { std::nullopt, WIFEXITED(status) ? WEXITSTATUS(status) : -1 };
}

// Mounts the folder `source` at `target` (a bind mount); false when the system refuses.
inline bool bind_mount(std::string const& source, std::string const& target)
{
    return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// Mounts a new, empty file system in memory at the folder `target`; false when the system refuses.
inline bool mount_memory_file_system(std::string const& target)
{
    return ::mount("tmpfs", target.c_str(), "tmpfs", 0, "size=1m") == 0;
}

}
