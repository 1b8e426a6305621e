// The registry layer and the catalogue scan over the system's own registry, with keys the test
// writes in the three places installers write them: HKLM, the 32-bit programs' view, HKCU.
#include "catalogue/registry_scan.h"
#include "platform/registry.h"
#include "platform/registry_value.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::platform;

namespace {

constexpr char const* uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Every InstalledEntry builds its key below this path, so the scan finds the entries where
// installers leave theirs.
std::wstring const uninstall_wide = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Appends the process id so that test processes running at once never share a key: "VantrelNative"
// in process 1234 becomes "VantrelNative-1234".
std::string unique(std::string const& name)
{
    return name + "-" + std::to_string(GetCurrentProcessId());
}

// Widens each char by value, which is right only for ASCII; every name passed here is ASCII
// letters, digits and separators.
std::wstring wide(std::string const& text)
{
    return std::wstring(text.begin(), text.end());
}

// An Uninstall entry written as an installer writes it (REGSAM picks the view), removed at the end.
class InstalledEntry {
public:
    // Creates the key and any missing parents in the view ORed into the access mask, then writes
    // each pair as REG_SZ. The size counts the terminating null: "3.2" takes (3 + 1) * 2 = 8
    // bytes. A failed create is reported, but the object is still built.
    InstalledEntry(HKEY root, REGSAM view, std::string const& key, std::vector<std::pair<std::wstring, std::wstring>> const& texts)
        : m_root(root)
        , m_view(view)
        , m_path(uninstall_wide + L"\\" + wide(key))
    {
        HKEY created = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &created, nullptr), ERROR_SUCCESS);
        for (auto const& [name, value] : texts)
            RegSetValueExW(created, name.c_str(), 0, REG_SZ, reinterpret_cast<BYTE const*>(value.c_str()),
                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(created);
    }
    // Deletes in the same view it was created in. RegDeleteKeyExW removes only a key without
    // subkeys, and these entries have none.
    ~InstalledEntry() { RegDeleteKeyExW(m_root, m_path.c_str(), m_view, 0); }

    // Opens the key with the stored view so that it reaches the same key the constructor wrote.
    // The value is the 4 bytes of the DWORD.
    void set_dword(std::wstring const& name, DWORD number)
    {
        HKEY key = nullptr;
        RegOpenKeyExW(m_root, m_path.c_str(), 0, KEY_SET_VALUE | m_view, &key);
        RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE const*>(&number), sizeof number);
        RegCloseKey(key);
    }

private:
    HKEY m_root;
    // Either 0 for HKCU, which has no 32-bit redirection, or KEY_WOW64_64KEY or KEY_WOW64_32KEY
    // for HKLM.
    REGSAM m_view;
    std::wstring m_path;
};

// Runs the catalogue scan over the live registry. When a log is given, each call is joined as
// "level location message"; with no log, messages are dropped.
std::vector<InstalledApp> scan(std::vector<std::string>* log = nullptr)
{
    return get_installed_apps(system_registry(), [&](std::string_view level, std::string_view location, std::string_view message) {
        if (log)
            log->push_back(std::string(level) + " " + std::string(location) + " " + std::string(message));
    });
}

// A linear search by key that returns a pointer into apps, so it stays valid only while that
// vector lives unchanged.
InstalledApp const* find(std::vector<InstalledApp> const& apps, std::string const& key)
{
    for (auto const& app : apps)
        if (app.key == key)
            return &app;
    return nullptr;
}

}

TEST(WindowsRegistry, ScanReadsTheThreeViewsTheSystemKeeps)
{
    auto native = unique("VantrelNative");
    auto wow = unique("VantrelWow");
    auto user = unique("VantrelUser");
    auto hidden = unique("VantrelHidden");
    // The padded name checks that the scan trims it to "Native Fixture".
    InstalledEntry in_native(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, native, { { L"DisplayName", L"  Native Fixture  " }, { L"Publisher", L"Acme" } });
    // A 32-bit installer's view: the scan reaches it through its Wow6432Node path.
    InstalledEntry in_wow(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, wow, { { L"DisplayName", L"Shared Name" }, { L"DisplayVersion", L"3.2" } });
    // Differs from the 32-bit entry's name only in case and a trailing space, so the scan treats
    // both as one name and drops this entry.
    InstalledEntry in_user(HKEY_CURRENT_USER, 0, user, { { L"DisplayName", L"SHARED NAME " } });
    InstalledEntry in_hidden(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, hidden, { { L"DisplayName", L"Hidden Component" } });
    // SystemComponent set to 1 marks the entry as hidden, and the scan leaves it out of the
    // result.
    in_hidden.set_dword(L"SystemComponent", 1);

    std::vector<std::string> log;
    auto apps = scan(&log);
    auto const* from_native = find(apps, native);
    ASSERT_NE(from_native, nullptr);
    EXPECT_EQ(from_native->name, "Native Fixture");
    EXPECT_EQ(from_native->publisher, "Acme");
    // The entry has no DisplayVersion value, so its version stays empty rather than being an empty
    // string.
    EXPECT_EQ(from_native->version, std::nullopt);
    // The 32-bit view comes before the user's: its record keeps the name both share.
    auto const* from_wow = find(apps, wow);
    ASSERT_NE(from_wow, nullptr);
    EXPECT_EQ(from_wow->version, "3.2");
    EXPECT_EQ(find(apps, user), nullptr);
    EXPECT_EQ(find(apps, hidden), nullptr);
    // All three views exist now, so none is reported missing.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST(WindowsRegistry, KeysAndValuesRoundTrip)
{
    auto& registry = system_registry();
    std::string path = "Software\\" + unique("VantrelRoundTrip") + "\\Deeper\\Key";
    // Covers each value type the layer writes. The empty name is the key's default value.
    NamedValue const cases[] = {
        { "Text", string_value("Grüße ✓") },
        { "Expand", string_value("%SystemRoot%\\x", ValueType::ExpandString) },
        { "List", multi_string_value({ "one", "two" }) },
        { "Number", dword_value(0xDEADBEEF) },
        { "Big", qword_value(0x0123456789ABCDEFull) },
        { "Bytes", binary_value({ 0, 1, 2, 255 }) },
        { "", string_value("default") },
    };
    // The key and its parents are created on the way.
    ASSERT_TRUE(registry.set_values(Hive::CurrentUser, path, cases));

    // Names match without regard to case, as the system matches them.
    auto key = registry.open_key(Hive::CurrentUser, "SOFTWARE\\" + unique("VantrelRoundTrip") + "\\deeper\\KEY");
    ASSERT_TRUE(key) << key.error().message;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = (*key)->value(c.name);
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_TRUE(*read == c.value);
    }
    auto missing = (*key)->value("Absent");
    ASSERT_FALSE(missing);
    // A missing value keeps the system's code and ends in the standard "(os error 2)" suffix.
    EXPECT_EQ(missing.error().code, registry_file_not_found);
    EXPECT_TRUE(missing.error().message.ends_with(" (os error 2)")) << missing.error().message;

    auto parent = registry.open_key(Hive::CurrentUser, "Software\\" + unique("VantrelRoundTrip"));
    ASSERT_TRUE(parent);
    // Index 0 is the only subkey, and index 1 lies past the end, which is reported as
    // registry_no_more_items rather than as some other failure.
    EXPECT_EQ(*(*parent)->subkey_name(0), "Deeper");
    auto end = (*parent)->subkey_name(1);
    ASSERT_FALSE(end);
    EXPECT_EQ(end.error().code, registry_no_more_items);

    auto absent = registry.open_key(Hive::LocalMachine, "SOFTWARE\\" + unique("VantrelAbsent"));
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().code, registry_file_not_found);
    // A value whose name matches without regard to case is replaced.
    NamedValue const again[] = { { "NUMBER", dword_value(3) } };
    ASSERT_TRUE(registry.set_values(Hive::CurrentUser, path, again));
    EXPECT_TRUE(*(*registry.open_key(Hive::CurrentUser, path))->value("Number") == dword_value(3));

    RegDeleteTreeW(HKEY_CURRENT_USER, wide("Software\\" + unique("VantrelRoundTrip")).c_str());
}

TEST(WindowsRegistry, SubkeyNameThatIsNotValidUtf16FailsItsIndexOnly)
{
    std::wstring base = L"Software\\" + wide(unique("VantrelNames"));
    // 0xD800 is an unpaired high surrogate. The registry stores it, but it cannot be turned into
    // UTF-8.
    std::wstring broken = base + L"\\bad\xD800name";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, broken.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (base + L"\\good").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);

    auto opened = system_registry().open_key(Hive::CurrentUser, "Software\\" + unique("VantrelNames"));
    ASSERT_TRUE(opened);
    std::vector<std::string> names;
    int failures = 0;
    // Stops only at registry_no_more_items. Any other error is counted and the loop goes on, which
    // shows that one bad name fails only its own index.
    for (std::uint32_t index = 0;; ++index) {
        auto name = (*opened)->subkey_name(index);
        if (!name && name.error().code == registry_no_more_items)
            break;
        if (name)
            names.push_back(*name);
        else
            ++failures;
    }
    EXPECT_EQ(names, std::vector<std::string> { "good" });
    EXPECT_EQ(failures, 1);
    RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
}
