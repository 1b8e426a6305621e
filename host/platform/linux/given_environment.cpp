#include "platform/given_environment.h"

#include "platform/linux/given_environment.h"

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace vantrel::platform {

namespace {

// Written once at start, before any thread reads them.
std::vector<std::string> kept_entries;
std::vector<char*> kept_environment;

// The start-up notification tokens of this process's own start: its toolkit takes them out of its
// environment once it has used them, so that no program it starts claims that start as its own.
bool is_own_start_token(std::string_view entry)
{
    return entry.starts_with("DESKTOP_STARTUP_ID=") || entry.starts_with("XDG_ACTIVATION_TOKEN=");
}

}

void keep_given_environment()
{
    if (!kept_environment.empty())
        return;
    for (char** entry = environ; *entry; ++entry) {
        if (!is_own_start_token(*entry))
            kept_entries.emplace_back(*entry);
    }
    for (auto& entry : kept_entries)
        kept_environment.push_back(entry.data());
    kept_environment.push_back(nullptr);
}

char* const* environment_for_programs()
{
    return kept_environment.empty() ? environ : kept_environment.data();
}

}
