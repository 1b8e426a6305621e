#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vantrel::test_files {

// Sets an environment variable, or removes it when given nothing, for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(char const* name, std::optional<std::string> const& value)
        : m_name(name)
    {
        if (char const* old = std::getenv(name))
            m_old = old;
        set(name, value ? value->c_str() : nullptr);
    }
    ~ScopedEnv() { set(m_name, m_old ? m_old->c_str() : nullptr); }
    ScopedEnv(ScopedEnv const&) = delete;
    ScopedEnv& operator=(ScopedEnv const&) = delete;

private:
    // Nothing removes the variable.
    static void set(char const* name, char const* value)
    {
#if defined(_WIN32)
        // An empty value removes it there.
        ::_putenv_s(name, value ? value : "");
#else
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
#endif
    }

    char const* m_name;
    std::optional<std::string> m_old;
};

}
