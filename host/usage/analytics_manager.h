#pragma once

#include "usage/analytics_file.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace vantrel {

// The usage store: the records by App key, guarded by one mutex, and the file they are saved to.
// A change that throws while it holds the mutex poisons the store for good: reads then answer
// defaults, and changes and saves are skipped, without a report.
class AnalyticsManager {
public:
    explicit AnalyticsManager(std::filesystem::path path, AnalyticsMap records = {});

    std::filesystem::path const& path() const { return m_path; }

    // Applies `change` to the key's record, created as the zero record when missing. False when the
    // store is poisoned and nothing was changed. An exception from `change` poisons the store and
    // passes on to the caller.
    bool update(std::string const& app_key, std::function<void(AppAnalytics&)> const& change);

    // A copy of the key's record; the zero record when there is none or the store is poisoned.
    AppAnalytics record(std::string const& app_key) const;

    // A copy of every record; empty when the store is poisoned.
    AnalyticsMap records() const;

    // Writes every record to the file, replacing it whole; failures are dropped.
    void save() const;

private:
    std::filesystem::path m_path;
    mutable std::mutex m_mutex;
    mutable bool m_poisoned = false;
    AnalyticsMap m_records;
};

// The store of the file at `path`: its records, or none when the file is missing or breaks any rule.
std::shared_ptr<AnalyticsManager> load_analytics(std::filesystem::path path);

void save_analytics(AnalyticsManager const& store);

AppAnalytics analytics_for(AnalyticsManager const& store, std::string const& app_key);

}
