/*
 * Keeps the process's one log file: init fixes the path on its first call only and appends a
 * session banner, and every append reads the path under the mutex and writes outside it. Before
 * init, appends write nothing and report success.
 */
#include "log/app_log.h"

#include "log/log_format.h"
#include "platform/file_append.h"
#include "platform/local_clock.h"

#include <chrono>

namespace vantrel {

void AppLog::init(std::filesystem::path log_file, SystemSources const& sources)
{
    {
        std::lock_guard lock(m_mutex);
        // A second init keeps the first path yet still appends another banner to it.
        if (!m_path)
            m_path = std::move(log_file);
    }
    auto timestamp = local_timestamp();
    (void)append(format_session_banner(timestamp, get_system_diagnostics(sources)));
}

std::optional<std::filesystem::path> AppLog::path() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

Result<void> AppLog::append(std::string_view text) const
{
    auto file = path();
    // No path yet: the text is dropped and success returned.
    if (!file)
        return {};
    if (file->has_parent_path()) {
        std::error_code ignored;
        // A folder that cannot be created is ignored here; append_to_file then reports the
        // failure.
        std::filesystem::create_directories(file->parent_path(), ignored);
    }
    return platform::append_to_file(*file, text);
}

void AppLog::write(std::string_view level, std::string_view location, std::string_view message) const
{
    (void)append(format_log_line(local_timestamp(), level, location, message));
}

AppLog& app_log()
{
    static AppLog log;
    return log;
}

void init_logger(std::filesystem::path log_file)
{
    app_log().init(std::move(log_file), live_system_sources());
}

void write_log(std::string_view level, std::string_view location, std::string_view message)
{
    app_log().write(level, location, message);
}

std::string local_timestamp()
{
    auto now = std::chrono::system_clock::now();
    // Without local time, UTC is built from the epoch: at 1.5 s past a whole second, nanosecond is
    // 500000000 and prints as .500.
    if (auto local = platform::to_local_time(now))
        return format_timestamp(*local);
    auto since_epoch = now.time_since_epoch();
    auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    auto nanosecond = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count());
    return format_timestamp(civil_from_unix(seconds.count(), nanosecond));
}

}
