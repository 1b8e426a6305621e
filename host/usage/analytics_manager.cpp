/*
 * Keeps the usage records in memory behind one mutex and writes them back whole to one file.
 * load_analytics reads the file once and builds the store: empty when there is no file, and empty
 * but marked to be kept aside when the file cannot be read or parsed. Every read, change and save
 * takes the mutex, and an exception thrown inside it poisons the store, so later calls do nothing.
 * save moves an unreadable file aside before writing over it, and reports its warning only after
 * the mutex is released.
 */
#include "usage/analytics_manager.h"

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/rename_aside.h"
#include "platform/whole_file.h"

namespace vantrel {

AnalyticsManager::AnalyticsManager(std::filesystem::path path, AnalyticsMap records, UnreadableFile unreadable, UsageWarning warn,
    std::string unreadable_reason)
    : m_path(std::move(path))
    , m_records(std::move(records))
    , m_unreadable(unreadable)
    , m_unreadable_reason(std::move(unreadable_reason))
    , m_warn(std::move(warn))
{
}

bool AnalyticsManager::update(std::string const& app_key, std::function<void(AppAnalytics&)> const& change)
{
    std::lock_guard lock(m_mutex);
    if (m_poisoned)
        return false;
    try {
        // operator[] inserts the zero record for a new key before change runs, so a throwing
        // change can leave a half-changed record behind; poisoning keeps it from ever being read
        // or saved.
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

bool AnalyticsManager::keep_unreadable_file_aside(std::optional<std::string>& warning) const
{
    if (m_unreadable == UnreadableFile::No)
        return true;
    // Gone since the load: nothing is left to keep.
    if (platform::path_kind(path_to_utf8(m_path)) == platform::PathKind::Missing) {
        // The flag is mutable so that a const save can clear it; later saves then write straight
        // to the path.
        m_unreadable = UnreadableFile::No;
        return true;
    }
    // The name is moved, never what it leads to: a link is kept aside as a link.
    auto aside = platform::rename_aside(m_path, ".unreadable");
    auto could_not_read = "Could not read " + path_to_utf8(m_path) + (m_unreadable_reason.empty() ? "" : " (" + m_unreadable_reason + ")");
    if (!aside) {
        // The warning is given once per store, yet false is answered on every failed rename, so
        // each save still writes nothing.
        if (!m_told_not_kept)
            warning = could_not_read + " nor keep it aside (" + aside.error().message + "); usage is not saved over it";
        m_told_not_kept = true;
        return false;
    }
    m_unreadable = UnreadableFile::No;
    warning = could_not_read + "; kept it as " + path_to_utf8(*aside) + " and saved the usage records anew";
    return true;
}

void AnalyticsManager::save() const
{
    std::optional<std::string> warning;
    {
        std::lock_guard lock(m_mutex);
        if (m_poisoned)
            return;
        try {
            std::error_code ignored;
            // A failure here is ignored; the write that follows then fails and is dropped too.
            if (m_path.has_parent_path())
                std::filesystem::create_directories(m_path.parent_path(), ignored);
            // A whole new file renamed over the old one: a crash or a full disk mid-write loses nothing.
            if (keep_unreadable_file_aside(warning))
                (void)platform::write_file_atomically(m_path, format_analytics_file(m_records));
        } catch (...) {
            // Like a failed write, dropped; the records are no longer trusted.
            m_poisoned = true;
        }
    }
    // Called outside the lock, so a warning callback that calls back into the store cannot
    // deadlock on the mutex.
    if (warning && m_warn)
        m_warn(*warning);
}

std::shared_ptr<AnalyticsManager> load_analytics(std::filesystem::path path, UsageWarning warn)
{
    auto text = platform::read_whole_file(path, most_analytics_file_bytes);
    // An answer without text counts as no file: an empty store with nothing to keep aside.
    if (text && !*text)
        return std::make_shared<AnalyticsManager>(std::move(path));
    auto records = text ? parse_analytics_file(**text) : std::nullopt;
    if (!records)
        return std::make_shared<AnalyticsManager>(std::move(path), AnalyticsMap {}, UnreadableFile::KeepAside, std::move(warn),
            text ? std::string() : text.error().message);
    return std::make_shared<AnalyticsManager>(std::move(path), std::move(*records));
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
