/*
 * Gathers facts about the running system from the environment, /proc, os-release and uname.
 * environment_variable answers some Windows variable names from their nearest sources here,
 * memory_status turns /proc/meminfo into bytes, and os_version joins os-release's name and version
 * with the kernel release.
 */
#include "platform/system_info.h"

#include "platform/whole_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace vantrel::platform {

namespace {

std::optional<std::string> plain_variable(std::string const& name)
{
    char const* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> host_name()
{
    char buffer[256] {};
    // The buffer is zeroed and one byte is kept back, so a name cut off at the end still ends in a
    // null.
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return std::nullopt;
    return std::string(buffer);
}

std::optional<std::string> processor_model()
{
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with("model name"))
            continue;
        auto colon = line.find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        auto start = line.find_first_not_of(" \t", colon + 1);
        // Only the first "model name" line counts; a line with nothing after its colon gives an
        // empty text rather than nothing.
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return std::nullopt;
}

// os-release is a few hundred bytes of text.
constexpr std::size_t most_os_release_bytes = 64 * 1024;

// "KEY=value" or KEY="value" from os-release. Read at every start for the log's banner: a pipe or a
// device in its place is no os-release, and is not waited on.
std::optional<std::string> os_release_field(std::string_view key)
{
    for (char const* path : { "/etc/os-release", "/usr/lib/os-release" }) {
        auto text = read_whole_file(path, most_os_release_bytes);
        // A missing file (an empty optional) or an unreadable one (an error) sends the search on
        // to the next path.
        if (!text || !*text)
            continue;
        std::istringstream file(**text);
        std::string line;
        while (std::getline(file, line)) {
            // The key must be followed at once by '=': for the key "NAME", the line "NAME_ID=x" is
            // skipped because line[4] is '_'.
            if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=')
                continue;
            auto value = line.substr(key.size() + 1);
            // Quotes come off only when both ends carry the same one, so "Linux" with double
            // quotes gives Linux, while a value opened with one kind and closed with the other is
            // kept whole.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
        // The first file that has text decides; a key missing there is not looked for in the
        // second path.
        return std::nullopt;
    }
    return std::nullopt;
}

}

std::optional<MemoryStatus> memory_status()
{
    std::ifstream file("/proc/meminfo");
    std::optional<std::uint64_t> total;
    std::optional<std::uint64_t> available;
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    // Each line gives a key, a number in kB and a rest, which getline consumes so that the next
    // read starts at a key; MemTotal: 16384 kB gives 16777216 bytes.
    while (file >> key >> kibibytes) {
        std::getline(file, unit);
        if (key == "MemTotal:")
            total = kibibytes * 1024;
        else if (key == "MemAvailable:")
            available = kibibytes * 1024;
    }
    if (!total || !available)
        return std::nullopt;
    return MemoryStatus { *total, *available };
}

std::optional<std::string> environment_variable(std::string_view name)
{
    std::string key(name);
    // A variable that is actually set wins over every fallback below.
    if (auto value = plain_variable(key))
        return value;
    if (name == "USERNAME")
        return plain_variable("USER");
    if (name == "COMPUTERNAME")
        return host_name();
    if (name == "NUMBER_OF_PROCESSORS") {
        long count = ::sysconf(_SC_NPROCESSORS_ONLN);
        return count > 0 ? std::optional(std::to_string(count)) : std::nullopt;
    }
    if (name == "PROCESSOR_IDENTIFIER")
        return processor_model();
    return std::nullopt;
}

std::optional<OsVersion> os_version()
{
    auto name = os_release_field("PRETTY_NAME");
    if (!name)
        name = os_release_field("NAME");
    utsname system {};
    // With neither name field, or when uname fails, there is no version; a missing VERSION_ID
    // becomes an empty text.
    if (!name || ::uname(&system) != 0)
        return std::nullopt;
    return OsVersion { *name, system.release, os_release_field("VERSION_ID").value_or("") };
}

}
