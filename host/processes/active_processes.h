#pragma once

#include "platform/process.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace vantrel {

enum class EntryVerdict {
    Keep,
    Remove,
};

// The children that launch_app started directly, by App key. The table owns them: an entry that
// is replaced or removed lets go of its child, which runs on untracked. A thread that fails while
// it holds the table's lock poisons the table for good; from then on nothing is recorded, nothing
// is found and nothing is removed, without a report.
class ActiveProcesses {
public:
    // Records the child under the key, replacing an earlier entry. A poisoned table records nothing
    // and hands the child back.
    std::optional<platform::ChildProcess> insert(std::string const& app_key, platform::ChildProcess child);

    // Shows the key's child to `inspect` under the lock and removes the entry when it so answers.
    // False when there is no entry or the table is poisoned. An exception from `inspect` poisons the
    // table and passes on to the caller.
    bool inspect(std::string const& app_key, std::function<EntryVerdict(platform::ChildProcess const&)> const& inspect);

    void remove(std::string const& app_key);

private:
    std::mutex m_mutex;
    bool m_poisoned = false;
    std::unordered_map<std::string, platform::ChildProcess> m_children;
};

}
