/*
 * Gives tests an in-memory platform::Registry. They build keys with key(), and the code under test
 * reads them back through open_key and the RegistryKey methods of OpenKey. All keys sit in one map
 * by hive and lower-cased path, and open handles share each Key, so changes made after opening are
 * still seen. A test can force enumeration failures for chosen indexes or for every index, and
 * set_values always fails.
 */
#pragma once

#include "platform/registry.h"
#include "text/unicode.h"

#include <map>
#include <memory>
#include <set>

namespace vantrel::fixture {

// An in-memory registry whose keys can be made to fail: a view that cannot be opened, enumeration
// indexes that fail.
class FakeRegistry final : public platform::Registry {
public:
    // subkeys keeps insertion order and the names as first spelled, and values is looked up by
    // exact name.
    struct Key {
        std::vector<std::string> subkeys;
        std::map<std::string, platform::RegistryValue> values;
        std::set<std::uint32_t> failing_indexes;
        bool fails_forever = false;
    };

    // Creates the key on first use and walks up the path so that each ancestor exists and lists
    // its child once. For example, key(h, "Software\\Acme\\App") makes three keys and adds "Acme"
    // under Software and "App" under Acme. The reference stays valid because the Key lives behind
    // a shared_ptr.
    Key& key(platform::Hive hive, std::string const& path)
    {
        auto& slot = m_keys[{ hive, to_lower(path) }];
        if (!slot)
            slot = std::make_shared<Key>();
        auto cut = path.rfind('\\');
        if (cut != std::string::npos) {
            auto& parent = key(hive, path.substr(0, cut));
            std::string name = path.substr(cut + 1);
            if (std::find(parent.subkeys.begin(), parent.subkeys.end(), name) == parent.subkeys.end())
                parent.subkeys.push_back(name);
        }
        return *slot;
    }

    // The path is lower-cased as in key(), so lookups ignore case. An unknown path gives
    // registry_file_not_found, and the handle keeps the caller's spelling for open_subkey.
    Result<std::unique_ptr<platform::RegistryKey>> open_key(platform::Hive hive, std::string_view path) override
    {
        auto it = m_keys.find({ hive, to_lower(path) });
        if (it == m_keys.end())
            return Error { platform::registry_file_not_found, "The system cannot find the file specified. (os error 2)" };
        return std::unique_ptr<platform::RegistryKey>(std::make_unique<OpenKey>(*this, hive, std::string(path), it->second));
    }
    Result<void> set_values(platform::Hive, std::string_view, std::span<platform::NamedValue const>) override { return Error { 5, "read-only" }; }

private:
    class OpenKey final : public platform::RegistryKey {
    public:
        OpenKey(FakeRegistry& registry, platform::Hive hive, std::string path, std::shared_ptr<Key> key)
            : m_registry(registry), m_hive(hive), m_path(std::move(path)), m_key(std::move(key)) { }
        // Forced failures are checked before the range, so even an index past the end fails when
        // listed. Otherwise an index at or past the count gives registry_no_more_items, which ends
        // an enumeration.
        Result<std::string> subkey_name(std::uint32_t index) const override
        {
            if (m_key->fails_forever || m_key->failing_indexes.contains(index))
                return Error { 1018, "Illegal operation attempted on a registry key that has been marked for deletion. (os error 1018)" };
            if (index >= m_key->subkeys.size())
                return Error { platform::registry_no_more_items, "No more data is available. (os error 259)" };
            return m_key->subkeys[index];
        }
        // Unlike key paths, value names match only in their exact case.
        Result<platform::RegistryValue> value(std::string_view name) const override
        {
            auto it = m_key->values.find(std::string(name));
            if (it == m_key->values.end())
                return Error { platform::registry_file_not_found, "The system cannot find the file specified. (os error 2)" };
            return it->second;
        }
        // Joins the name with a backslash and goes back through open_key, so only subkeys made
        // with key() can be opened.
        Result<std::unique_ptr<platform::RegistryKey>> open_subkey(std::string_view name) const override
        {
            return m_registry.open_key(m_hive, m_path + "\\" + std::string(name));
        }

    private:
        FakeRegistry& m_registry;
        platform::Hive m_hive;
        std::string m_path;
        std::shared_ptr<Key> m_key;
    };

    std::map<std::pair<platform::Hive, std::string>, std::shared_ptr<Key>> m_keys;
};

}
