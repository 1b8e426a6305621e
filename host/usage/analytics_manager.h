#pragma once

#include "usage/analytics_file.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel {

// Where the store reports what it did with a file it could not read, in a log line's words.
using UsageWarning = std::function<void(std::string const& message)>;

// analytics.json holds some hundred bytes for each application ever launched: a longer file than
// this is none of ours, and is not read.
inline constexpr std::size_t most_analytics_file_bytes = 16 * 1024 * 1024;

// Whether the file at the store's path could not be read and must be kept before a save replaces it.
enum class UnreadableFile {
    No,
    KeepAside,
};

// The usage store: the records by App key, guarded by one mutex, and the file they are saved to.
// A change that throws while it holds the mutex poisons the store for good: reads then answer
// defaults, and changes and saves are skipped, without a report.
class AnalyticsManager {
public:
    // `unreadable_reason` is why the file could not be read, when the system said.
    explicit AnalyticsManager(std::filesystem::path path, AnalyticsMap records = {}, UnreadableFile unreadable = UnreadableFile::No,
        UsageWarning warn = {}, std::string unreadable_reason = {});

    std::filesystem::path const& path() const { return m_path; }

    // Applies `change` to the key's record, created as the zero record when missing. False when the
    // store is poisoned and nothing was changed. An exception from `change` poisons the store and
    // passes on to the caller.
    bool update(std::string const& app_key, std::function<void(AppAnalytics&)> const& change);

    // A copy of the key's record; the zero record when there is none or the store is poisoned.
    AppAnalytics record(std::string const& app_key) const;

    // A copy of every record; empty when the store is poisoned.
    AnalyticsMap records() const;

    // Writes every record to the file, replacing it whole; failures are dropped. A file that could
    // not be read at load is first renamed to "<name>.unreadable" (or "-2", "-3" … after it) and a
    // warning names both; while that rename fails, nothing is saved over it.
    void save() const;

private:
    // False when the unreadable file is still at the path.
    bool keep_unreadable_file_aside(std::optional<std::string>& warning) const;

    std::filesystem::path m_path;
    mutable std::mutex m_mutex;
    mutable bool m_poisoned = false;
    AnalyticsMap m_records;
    mutable UnreadableFile m_unreadable;
    std::string m_unreadable_reason;
    mutable bool m_told_not_kept = false;
    UsageWarning m_warn;
};

// The store of the file at `path`: its records, or none when the file is missing or breaks any rule.
// A file that exists but cannot be read (also one longer than `most_analytics_file_bytes`, or no
// regular file) is kept aside at the first save, with a warning to `warn`.
std::shared_ptr<AnalyticsManager> load_analytics(std::filesystem::path path, UsageWarning warn = {});

void save_analytics(AnalyticsManager const& store);

AppAnalytics analytics_for(AnalyticsManager const& store, std::string const& app_key);

}
