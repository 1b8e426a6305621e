#include "usage/analytics_manager.h"

#include "platform/atomic_file.h"

#include <fstream>
#include <iterator>

namespace vantrel {

AnalyticsManager::AnalyticsManager(std::filesystem::path path, AnalyticsMap records)
    : m_path(std::move(path))
    , m_records(std::move(records))
{
}

bool AnalyticsManager::update(std::string const& app_key, std::function<void(AppAnalytics&)> const& change)
{
    std::lock_guard lock(m_mutex);
    if (m_poisoned)
        return false;
    try {
        change(m_records[app_key]);
    } catch (...) {
        m_poisoned = true;
        throw;
    }
    return true;
}

AppAnalytics AnalyticsManager::record(std::string const& app_key) const
{
    std::lock_guard lock(m_mutex);
    if (m_poisoned)
        return {};
    auto found = m_records.find(app_key);
    return found == m_records.end() ? AppAnalytics {} : found->second;
}

AnalyticsMap AnalyticsManager::records() const
{
    std::lock_guard lock(m_mutex);
    if (m_poisoned)
        return {};
    return m_records;
}

void AnalyticsManager::save() const
{
    std::lock_guard lock(m_mutex);
    if (m_poisoned)
        return;
    try {
        std::error_code ignored;
        if (m_path.has_parent_path())
            std::filesystem::create_directories(m_path.parent_path(), ignored);
        // A whole new file renamed over the old one: a crash or a full disk mid-write loses nothing.
        (void)platform::write_file_atomically(m_path, format_analytics_file(m_records));
    } catch (...) {
        // Like a failed write, dropped; the records are no longer trusted.
        m_poisoned = true;
    }
}

std::shared_ptr<AnalyticsManager> load_analytics(std::filesystem::path path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::make_shared<AnalyticsManager>(std::move(path));
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || !file.is_open())
        return std::make_shared<AnalyticsManager>(std::move(path));
    auto records = parse_analytics_file(text);
    return std::make_shared<AnalyticsManager>(std::move(path), records ? std::move(*records) : AnalyticsMap {});
}

void save_analytics(AnalyticsManager const& store)
{
    store.save();
}

AppAnalytics analytics_for(AnalyticsManager const& store, std::string const& app_key)
{
    return store.record(app_key);
}

}
