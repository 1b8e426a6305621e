/*
 * Test helper giving each test its own search-root variables and restoring the process environment
 * afterwards. The constructor points six variables at paths under a ScratchFolder and creates the
 * folders the tests expect to exist. set and unset record a variable's earlier value the first
 * time it is touched, and the destructor writes back every recorded value. The path getters only
 * compose paths and create nothing themselves.
 */
#pragma once

#include "support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vantrel::test_files {

// A user profile in a temporary folder: LOCALAPPDATA, APPDATA and USERPROFILE point into it, and
// so do the folders they fall back to (XDG_DATA_HOME, XDG_CONFIG_HOME, HOME). The variables are
// put back when it ends.
class PrivateProfile {
public:
    PrivateProfile()
    {
        set("LOCALAPPDATA", local());
        set("APPDATA", roaming());
        set("USERPROFILE", profile());
        set("XDG_DATA_HOME", m_scratch / "xdg-data");
        set("XDG_CONFIG_HOME", m_scratch / "xdg-config");
        set("HOME", m_scratch / "home");
        // outside() is created too, so tests can point links at it. profile() comes into being
        // through documents().
        for (auto const& folder : { local(), roaming(), documents(), m_scratch / "xdg-data", m_scratch / "xdg-config",
                 m_scratch / "home/Documents", outside() })
            std::filesystem::create_directories(folder);
    }
    ~PrivateProfile()
    {
        // m_saved holds the value from before the first change, so several set calls on one name
        // still end with the original. A variable saved as nullopt was absent and is removed
        // again.
        for (auto const& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // Copying is deleted: two copies would each restore the same variables on destruction.
    PrivateProfile(PrivateProfile const&) = delete;
    PrivateProfile& operator=(PrivateProfile const&) = delete;

    void set(std::string const& name, std::string const& value)
    {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(std::string const& name)
    {
        remember(name);
        ::unsetenv(name.c_str());
    }

    std::filesystem::path local() const { return m_scratch / "local"; }
    std::filesystem::path roaming() const { return m_scratch / "roaming"; }
    std::filesystem::path profile() const { return m_scratch / "profile"; }
    std::filesystem::path documents() const { return profile() / "Documents"; }
    // Beside the roots, never below one.
    std::filesystem::path outside() const { return m_scratch / "outside"; }
    std::filesystem::path scratch() const { return m_scratch.path(); }

private:
    // Returns early for a name already seen, so later changes never overwrite the saved original.
    void remember(std::string const& name)
    {
        if (m_saved.contains(name))
            return;
        char const* old = std::getenv(name.c_str());
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }

    // Declared and so constructed before the constructor body runs, which lets local() and the
    // other getters be used there.
    ScratchFolder m_scratch;
    std::map<std::string, std::optional<std::string>> m_saved;
};

}
