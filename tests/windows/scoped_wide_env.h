#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace vantrel::test_files {

// Sets a variable to any UTF-16 text, or removes it, for the life of the object.
class ScopedWideEnv {
public:
    ScopedWideEnv(wchar_t const* name, std::optional<std::wstring> const& value)
        : m_name(name)
    {
        wchar_t old[32768];
        DWORD length = GetEnvironmentVariableW(name, old, 32768);
        if (length > 0 && length < 32768)
            m_old = std::wstring(old, length);
        SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
    }
    ~ScopedWideEnv() { SetEnvironmentVariableW(m_name, m_old ? m_old->c_str() : nullptr); }
    ScopedWideEnv(ScopedWideEnv const&) = delete;
    ScopedWideEnv& operator=(ScopedWideEnv const&) = delete;

private:
    wchar_t const* m_name;
    std::optional<std::wstring> m_old;
};

}
