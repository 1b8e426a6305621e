#include "platform/file_system.h"

#include "platform/linux/regular_file.h"
#include "platform/os_error.h"
#include "support/utf8.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace vantrel::platform {

bool is_path_separator(char c)
{
    return c == '/';
}

bool names_volume_root(std::string const& path)
{
    return !path.empty() && path.find_first_not_of('/') == std::string::npos;
}

// Any name of a listing is a name here; the portable rooms take it as text.
bool path_can_name(std::string const& name)
{
    return is_valid_utf8(name);
}

namespace {

// The system calls take a path up to its first NUL: a path holding one names nothing, rather than
// the shorter path before it.
bool holds_nul(std::string const& path)
{
    return path.find('\0') != std::string::npos;
}

}

PathKind path_kind(std::string const& path)
{
    struct stat info { };
    if (holds_nul(path) || ::stat(path.c_str(), &info) != 0)
        return PathKind::Missing;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    return PathKind::Other;
}

Result<std::string> resolve_path(std::string const& path)
{
    if (holds_nul(path))
        return os_error(EINVAL);
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return os_error(errno);
    return std::string(resolved.get());
}

namespace {

bool is_dot_entry(char const* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Reads a directory stream to its end and closes it.
template<typename Visit>
Result<void> read_stream(DIR* dir, Visit visit)
{
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (!is_dot_entry(entry->d_name))
            visit(*entry);
    }
    int code = errno;
    ::closedir(dir);
    if (code != 0)
        return os_error(code);
    return {};
}

// The same for a directory already open as `fd`, whose ownership it takes.
template<typename Visit>
Result<void> read_directory(int fd, Visit visit)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        int code = errno;
        ::close(fd);
        return os_error(code);
    }
    return read_stream(dir, visit);
}

// The same for a directory by its path (links followed).
template<typename Visit>
Result<void> read_directory(std::string const& path, Visit visit)
{
    if (holds_nul(path))
        return os_error(EINVAL);
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return os_error(errno);
    return read_stream(dir, visit);
}

}

Result<std::vector<ListedName>> folder_listing(std::string const& path)
{
    std::vector<ListedName> entries;
    auto done = read_directory(path, [&](dirent const& entry) {
        std::optional<PathKind> kind;
        if (entry.d_type == DT_REG)
            kind = PathKind::File;
        else if (entry.d_type == DT_DIR)
            kind = PathKind::Folder;
        entries.push_back({ entry.d_name, kind });
    });
    if (!done)
        return done.error();
    return entries;
}

Result<FileReader> FileReader::open(std::string const& path)
{
    if (holds_nul(path))
        return os_error(EINVAL);
    // A pipe or a device has no bytes at offsets to read.
    auto opened = open_regular_file(path, O_RDONLY);
    if (!opened)
        return opened.error();
    return FileReader(opened->fd);
}

Result<void> FileReader::read_exact(std::uint64_t offset, std::span<std::uint8_t> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        ssize_t n = ::pread(m_fd.get(), buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        if (n == 0)
            return Error { 0, "unexpected end of file" };
        done += static_cast<std::size_t>(n);
    }
    return {};
}

Result<std::size_t> FileReader::read_some(std::uint64_t offset, std::span<std::uint8_t> buffer) const
{
    for (;;) {
        ssize_t n = ::pread(m_fd.get(), buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            return os_error(errno);
    }
}

Result<std::uint64_t> FileReader::size() const
{
    struct stat info { };
    if (::fstat(m_fd.get(), &info) != 0)
        return os_error(errno);
    return static_cast<std::uint64_t>(info.st_size);
}

Result<OpenFolder> OpenFolder::open(std::string const& path)
{
    if (holds_nul(path))
        return os_error(EINVAL);
    // For reaching what is in it only, as a subfolder is: a folder its owner may not list is still
    // known by what it is.
    int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return os_error(errno);
    return OpenFolder(fd);
}

Result<OpenFolder> OpenFolder::open_resolved(std::string const& resolved_path)
{
    if (holds_nul(resolved_path) || resolved_path.empty() || resolved_path[0] != '/')
        return os_error(EINVAL);
    // The folders on the way are opened for the walk only, so that a folder that may be searched but
    // not read can still be passed through.
    Descriptor current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (current.get() < 0)
        return os_error(errno);
    std::size_t begin = 0;
    for (;;) {
        while (begin < resolved_path.size() && resolved_path[begin] == '/')
            ++begin;
        std::size_t end = resolved_path.find('/', begin);
        if (end == std::string::npos)
            end = resolved_path.size();
        std::string component = resolved_path.substr(begin, end - begin);
        std::size_t next = end;
        while (next < resolved_path.size() && resolved_path[next] == '/')
            ++next;
        bool last = next >= resolved_path.size();
        if (component == "." || component == "..")
            return os_error(EINVAL);
        if (component.empty()) {
            // The path is "/" itself.
            int fd = ::openat(current.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return os_error(errno);
            return OpenFolder(fd);
        }
        int flags = (last ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(current.get(), component.c_str(), flags);
        if (fd < 0)
            return os_error(errno);
        if (last)
            return OpenFolder(fd);
        current = Descriptor(fd);
        begin = next;
    }
}

Result<std::vector<FolderEntry>> OpenFolder::list() const
{
    // The stream gets its own descriptor so that this one stays usable for the entries.
    int stream_fd = ::openat(m_fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (stream_fd < 0)
        return os_error(errno);
    std::vector<FolderEntry> entries;
    auto done = read_directory(stream_fd, [&](dirent const& entry) {
        FolderEntry item { entry.d_name };
        unsigned char type = entry.d_type;
        if (type == DT_DIR) {
            item.kind = EntryKind::Folder;
        } else if (type == DT_LNK) {
            item.kind = EntryKind::Link;
        } else {
            struct stat info { };
            if (::fstatat(m_fd.get(), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                item.kind = EntryKind::Unreadable;
            } else if (S_ISLNK(info.st_mode)) {
                item.kind = EntryKind::Link;
            } else if (S_ISDIR(info.st_mode)) {
                item.kind = EntryKind::Folder;
            } else {
                item.kind = EntryKind::File;
                item.size = static_cast<std::uint64_t>(info.st_size);
            }
        }
        entries.push_back(std::move(item));
    });
    if (!done)
        return done.error();
    return entries;
}

Result<OpenFolder> OpenFolder::open_subfolder(std::string const& name) const
{
    if (holds_nul(name))
        return os_error(EINVAL);
    // Opened for reaching what is in it only, which the folder's own permissions do not restrict:
    // listing opens it anew for reading.
    int fd = ::openat(m_fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return os_error(errno);
    return OpenFolder(fd);
}

Result<OpenFolder> OpenFolder::open_parent() const
{
    return open_subfolder("..");
}

Result<FolderIdentity> OpenFolder::identity() const
{
    // The device alone does not tell a bind mount of the same file system apart; the mount does.
    struct statx info { };
    if (::statx(m_fd.get(), "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &info) != 0)
        return os_error(errno);
    if (!(info.stx_mask & STATX_MNT_ID))
        return Error { 0, "the system does not tell which mount a folder is on" };
    return FolderIdentity { static_cast<std::uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor)), info.stx_ino,
        info.stx_mnt_id };
}

Result<EntryKind> OpenFolder::entry_kind(std::string const& name) const
{
    if (holds_nul(name))
        return os_error(EINVAL);
    struct stat info { };
    if (::fstatat(m_fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return os_error(errno);
    if (S_ISLNK(info.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    return EntryKind::File;
}

Result<void> OpenFolder::remove_entry(std::string const& name) const
{
    // The file's own permissions do not matter here: only the folder's do.
    if (holds_nul(name))
        return os_error(EINVAL);
    if (::unlinkat(m_fd.get(), name.c_str(), 0) != 0)
        return os_error(errno);
    return {};
}

Result<void> OpenFolder::remove_empty_subfolder(std::string const& name, FolderIdentity const& expected) const
{
    if (holds_nul(name))
        return os_error(EINVAL);
    // No call removes a folder through a descriptor: the name is checked the moment before.
    struct stat info { };
    if (::fstatat(m_fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return os_error(errno);
    if (!S_ISDIR(info.st_mode) || static_cast<std::uint64_t>(info.st_dev) != expected.volume
        || static_cast<std::uint64_t>(info.st_ino) != expected.node)
        return replaced_folder();
    if (::unlinkat(m_fd.get(), name.c_str(), AT_REMOVEDIR) != 0)
        return os_error(errno);
    return {};
}

namespace {

// A folder opened for reaching its entries only takes no fchmod; the link /proc keeps for the
// descriptor names that same folder, whatever has become of its path.
int change_mode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return 0;
    if (errno != EBADF)
        return -1;
    return ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode);
}

}

Result<std::optional<FolderPermissions>> OpenFolder::allow_entry_removal() const
{
    struct stat info { };
    if (::fstat(m_fd.get(), &info) != 0)
        return os_error(errno);
    mode_t needed = S_IRUSR | S_IWUSR | S_IXUSR;
    if ((info.st_mode & needed) == needed)
        return std::optional<FolderPermissions> {};
    mode_t had = info.st_mode & 07777;
    if (change_mode(m_fd.get(), had | needed) != 0)
        return os_error(errno);
    return std::optional(FolderPermissions { had });
}

Result<void> OpenFolder::restore_permissions(FolderPermissions permissions) const
{
    if (change_mode(m_fd.get(), static_cast<mode_t>(permissions.bits)) != 0)
        return os_error(errno);
    return {};
}

}
