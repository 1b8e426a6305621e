#pragma once

#include "log/system_texts.h"
#include "support/result.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// app.log: one append-only file whose path is fixed once. Until then every write is dropped. Each
// text goes out with its own open, single write and close, so concurrent writers never interleave
// within a line; the folders are created again when missing.
class AppLog {
public:
    // Fixes the path unless it is fixed already, then appends the session banner to the fixed file.
    void init(std::filesystem::path log_file, SystemSources const& sources);

    Result<void> append(std::string_view text) const;
    void write(std::string_view level, std::string_view location, std::string_view message) const;

private:
    std::optional<std::filesystem::path> path() const;

    mutable std::mutex m_mutex;
    std::optional<std::filesystem::path> m_path;
};

// The process's log, the one `write_log` writes to.
AppLog& app_log();

// Fixes the log's path (once) and appends the banner with the live system texts.
void init_logger(std::filesystem::path log_file);

// The host's one logging call; every failure is dropped.
void write_log(std::string_view level, std::string_view location, std::string_view message);

// The current local time as "%Y-%m-%d %H:%M:%S%.3f"; UTC in the same form when the local time
// cannot be had.
std::string local_timestamp();

}
