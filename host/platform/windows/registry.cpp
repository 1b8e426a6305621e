#include "platform/registry.h"

#include "platform/os_error.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace vantrel::platform {

namespace {

// Subkey names are read into 2,048 UTF-16 units, the terminating NUL included.
constexpr DWORD subkey_name_units = 2048;

HKEY root_of(Hive hive)
{
    return hive == Hive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Owns one open key.
class OpenKey {
public:
    OpenKey() = default;
    explicit OpenKey(HKEY key) : m_key(key) { }
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    OpenKey(OpenKey const&) = delete;
    OpenKey& operator=(OpenKey const&) = delete;

    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

Result<void> status(LSTATUS code)
{
    if (code != ERROR_SUCCESS)
        return os_error(static_cast<int>(code));
    return {};
}

class WindowsKey final : public RegistryKey {
public:
    explicit WindowsKey(HKEY key) : m_key(key) { }

    Result<std::string> subkey_name(std::uint32_t index) const override
    {
        wchar_t name[subkey_name_units];
        DWORD length = subkey_name_units;
        LSTATUS code = RegEnumKeyExW(m_key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (code != ERROR_SUCCESS)
            return os_error(static_cast<int>(code));
        // A name with an unpaired surrogate has no UTF-8 form: that index fails and is skipped.
        auto text = windows::narrow_strict({ name, length });
        if (!text)
            return os_error(ERROR_INVALID_DATA);
        return *text;
    }

    Result<RegistryValue> value(std::string_view name) const override
    {
        auto wide_name = windows::widen(name);
        // The value may grow between asking for its size and reading it: ask again then.
        for (;;) {
            DWORD type = 0;
            DWORD size = 0;
            LSTATUS code = RegQueryValueExW(m_key.get(), wide_name.c_str(), nullptr, &type, nullptr, &size);
            if (code != ERROR_SUCCESS)
                return os_error(static_cast<int>(code));
            RegistryValue value { static_cast<ValueType>(type), std::vector<std::uint8_t>(size) };
            code = RegQueryValueExW(m_key.get(), wide_name.c_str(), nullptr, &type, value.data.data(), &size);
            if (code == ERROR_MORE_DATA)
                continue;
            if (code != ERROR_SUCCESS)
                return os_error(static_cast<int>(code));
            value.type = static_cast<ValueType>(type);
            value.data.resize(size);
            return value;
        }
    }

    Result<std::unique_ptr<RegistryKey>> open_subkey(std::string_view name) const override
    {
        HKEY key = nullptr;
        LSTATUS code = RegOpenKeyExW(m_key.get(), windows::widen(name).c_str(), 0, KEY_READ, &key);
        if (code != ERROR_SUCCESS)
            return os_error(static_cast<int>(code));
        return std::unique_ptr<RegistryKey>(std::make_unique<WindowsKey>(key));
    }

private:
    OpenKey m_key;
};

// The system's own registry. Paths name keys of the native view; the 32-bit programs' view is
// reached through its own path below SOFTWARE\Wow6432Node, as the system stores it.
class WindowsRegistry final : public Registry {
public:
    Result<std::unique_ptr<RegistryKey>> open_key(Hive hive, std::string_view path) override
    {
        HKEY key = nullptr;
        LSTATUS code = RegOpenKeyExW(root_of(hive), windows::widen(path).c_str(), 0, KEY_READ, &key);
        if (code != ERROR_SUCCESS)
            return os_error(static_cast<int>(code));
        return std::unique_ptr<RegistryKey>(std::make_unique<WindowsKey>(key));
    }

    // Each value is tried, whatever became of the ones before; the first failure is the answer.
    Result<void> set_values(Hive hive, std::string_view path, std::span<NamedValue const> values) override
    {
        HKEY key = nullptr;
        LSTATUS code = RegCreateKeyExW(root_of(hive), windows::widen(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
            nullptr, &key, nullptr);
        if (code != ERROR_SUCCESS)
            return os_error(static_cast<int>(code));
        OpenKey created(key);
        Result<void> result;
        for (auto const& [name, value] : values) {
            auto set = status(RegSetValueExW(created.get(), windows::widen(name).c_str(), 0, static_cast<DWORD>(value.type),
                value.data.data(), static_cast<DWORD>(value.data.size())));
            if (!set && result)
                result = set;
        }
        return result;
    }
};

}

Registry& system_registry()
{
    static WindowsRegistry registry;
    return registry;
}

}
