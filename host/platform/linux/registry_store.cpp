#include "platform/linux/registry_store.h"

#include "platform/atomic_file.h"
#include "platform/os_error.h"
#include "platform/registry_value.h"
#include "platform/whole_file.h"
#include "text/utf16.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace vantrel::platform {

namespace {

constexpr int corrupt_hive_code = 1009;
constexpr int invalid_parameter_code = 87;

// The registry's own texts for its codes, as Windows words them.
Error registry_error(int code)
{
    char const* text = nullptr;
    switch (code) {
    case registry_file_not_found:
        text = "The system cannot find the file specified.";
        break;
    case registry_access_denied:
        text = "Access is denied.";
        break;
    case registry_no_more_items:
        text = "No more data is available.";
        break;
    case corrupt_hive_code:
        text = "The configuration registry database is corrupt.";
        break;
    case invalid_parameter_code:
        text = "The parameter is incorrect.";
        break;
    default:
        return os_error(code);
    }
    return Error { code, std::string(text) + " (os error " + std::to_string(code) + ")" };
}

// Names compare as the registry compares them: each UTF-16 unit in its upper-case form, then unit by
// unit. Subkeys are listed in this order, so "_" sorts after the letters ("Z" < "_" < "a"), and two
// names are one key exactly when their keys are equal.
std::u16string name_key(std::string_view name)
{
    auto units = utf8_to_utf16(name);
    for (auto& unit : units) {
        // ASCII's only upper-case forms are its own letters'; ICU is asked about the rest.
        if (unit < 0x80) {
            if (unit >= u'a' && unit <= u'z')
                unit = static_cast<char16_t>(unit - u'a' + u'A');
            continue;
        }
        if (U16_IS_SURROGATE(unit))
            continue;
        UChar32 upper = u_toupper(unit);
        if (upper <= 0xFFFF)
            unit = static_cast<char16_t>(upper);
    }
    return units;
}

bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Two ASCII names compare in place, without building their keys; other text can map onto ASCII
// (the dotless i onto I), so it takes the keys.
bool same_ascii_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

// A line break or zero cannot be written into a hive file's lines.
bool writable_name(std::string_view name)
{
    return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::vector<std::string> split_path(std::string_view path)
{
    std::vector<std::string> parts;
    while (!path.empty()) {
        auto slash = path.find('\\');
        auto part = path.substr(0, slash);
        if (!part.empty())
            parts.emplace_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

using KeyNode = RegistryStore::KeyNode;

template<typename Node>
Node* find_node(Node& root, std::string_view path)
{
    Node* node = &root;
    for (auto const& part : split_path(path)) {
        auto it = node->subkeys.find(name_key(part));
        if (it == node->subkeys.end())
            return nullptr;
        node = &it->second;
    }
    return node;
}

KeyNode& make_node(KeyNode& root, std::string_view path)
{
    KeyNode* node = &root;
    for (auto const& part : split_path(path)) {
        auto [it, added] = node->subkeys.try_emplace(name_key(part));
        if (added)
            it->second.name = part;
        node = &it->second;
    }
    return *node;
}

std::optional<std::size_t> value_index(std::vector<HiveValue> const& values, std::string_view name)
{
    bool ascii = is_ascii(name);
    std::optional<std::u16string> key;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string_view other = values[i].name;
        // An ASCII name has as many UTF-16 units as bytes, a name with other text fewer units than
        // bytes, and the upper-case forms keep the number of units: so a shorter name never matches,
        // one as long matches only as ASCII, and only one with other text can be longer.
        if (ascii && other.size() <= name.size()) {
            if (same_ascii_name(other, name))
                return i;
            continue;
        }
        if (ascii && is_ascii(other))
            continue;
        if (!key)
            key = name_key(name);
        if (name_key(values[i].name) == *key)
            return i;
    }
    return std::nullopt;
}

void put_value(KeyNode& node, std::string name, RegistryValue value)
{
    if (auto index = value_index(node.values, name))
        node.values[*index].value = std::move(value);
    else
        node.values.push_back(HiveValue { std::move(name), std::move(value) });
}

KeyNode build_tree(std::vector<HiveKey> keys)
{
    KeyNode root;
    // A file lists the subkeys of one key one after another: the parent of the key before is taken
    // again when the path names it in the same words, instead of walking down from the root.
    std::optional<std::string_view> last_parent_path;
    KeyNode* last_parent = nullptr;
    for (auto& key : keys) {
        std::string_view path = key.path;
        auto slash = path.rfind('\\');
        std::string_view parent_path = slash == std::string_view::npos ? std::string_view {} : path.substr(0, slash);
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!last_parent_path || parent_path != *last_parent_path) {
            last_parent = &make_node(root, parent_path);
            last_parent_path = parent_path;
        }
        auto& node = make_node(*last_parent, name);
        if (node.values.empty())
            node.values.reserve(key.values.size());
        for (auto& value : key.values)
            put_value(node, std::move(value.name), std::move(value.value));
    }
    return root;
}

void flatten(KeyNode const& node, std::string const& path, std::vector<HiveKey>& out)
{
    if (!path.empty() || !node.values.empty())
        out.push_back(HiveKey { path, node.values });
    for (auto const& [key, child] : node.subkeys)
        flatten(child, path.empty() ? child.name : path + "\\" + child.name, out);
}

// A key of the hive as it was when the key was opened: it shares that version of the tree, which
// later writes replace rather than change, so keys opened from it need no look at the file.
class SnapshotKey final : public RegistryKey {
public:
    SnapshotKey(std::shared_ptr<KeyNode const> root, KeyNode const& node)
        : m_root(std::move(root))
        , m_node(&node)
    {
        for (auto const& [key, child] : node.subkeys)
            m_subkeys.push_back(&child);
    }

    Result<std::string> subkey_name(std::uint32_t index) const override
    {
        if (index >= m_subkeys.size())
            return registry_error(registry_no_more_items);
        return m_subkeys[index]->name;
    }

    Result<RegistryValue> value(std::string_view name) const override
    {
        if (auto index = value_index(m_node->values, name))
            return m_node->values[*index].value;
        return registry_error(registry_file_not_found);
    }

    Result<std::unique_ptr<RegistryKey>> open_subkey(std::string_view name) const override
    {
        auto it = m_node->subkeys.find(name_key(name));
        if (it == m_node->subkeys.end())
            return registry_error(registry_file_not_found);
        return std::unique_ptr<RegistryKey>(std::make_unique<SnapshotKey>(m_root, it->second));
    }

private:
    std::shared_ptr<KeyNode const> m_root;
    KeyNode const* m_node;
    std::vector<KeyNode const*> m_subkeys;
};

std::optional<std::filesystem::path> absolute_env_path(char const* name)
{
    char const* value = std::getenv(name);
    if (!value || !*value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

}

RegistryStore::RegistryStore(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

std::filesystem::path RegistryStore::hive_path(Hive hive) const
{
    return m_folder / (std::string(hive_root_name(hive)) + ".reg");
}

RegistryStore::HiveState& RegistryStore::current(Hive hive)
{
    auto& state = m_hives[static_cast<std::size_t>(hive)];
    auto path = hive_path(hive);
    // Whatever the name leads to is the hive, so a pipe, a device, a folder or a link loop is one that
    // cannot be read, not a missing one for a write to create. Only nothing at the end of the links
    // is a missing hive.
    FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        stamp = FileStamp { true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec };
    else if (errno != ENOENT && ::lstat(path.c_str(), &info) == 0)
        stamp = FileStamp { true, info.st_dev, info.st_ino };
    if (state.stamp && *state.stamp == stamp)
        return state;

    state.stamp = stamp;
    state.root = std::make_shared<KeyNode const>();
    state.writable = true;
    if (!stamp.exists)
        return state;

    auto text = read_whole_file(path, most_hive_bytes);
    if (!text || !*text) {
        note_warning("Registry hive " + path.string() + " cannot be read" + (text ? std::string() : " (" + text.error().message + ")")
            + "; it is used as an empty hive and not written");
        state.writable = false;
        return state;
    }
    auto bytes = std::span(reinterpret_cast<std::uint8_t const*>((*text)->data()), (*text)->size());
    auto keys = parse_hive(hive, bytes);
    if (!keys) {
        note_warning("Registry hive " + path.string() + " is malformed (" + keys.error().message + "); it is used as an empty hive and not written");
        state.writable = false;
        return state;
    }
    state.root = std::make_shared<KeyNode const>(build_tree(std::move(*keys)));
    return state;
}

Result<void> RegistryStore::replace_hive(Hive hive, HiveState& state, KeyNode changed)
{
    std::vector<HiveKey> keys;
    flatten(changed, "", keys);
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    auto written = write_file_atomically(hive_path(hive), format_hive(hive, keys));
    if (!written) {
        int code = written.error().code;
        bool denied = code == EACCES || code == EPERM || code == EROFS;
        return denied ? registry_error(registry_access_denied) : written.error();
    }
    // Memory follows the file only once the file holds the change; the next read re-stamps it.
    state.root = std::make_shared<KeyNode const>(std::move(changed));
    state.stamp.reset();
    return {};
}

void RegistryStore::note_warning(std::string message)
{
    std::cerr << "vantrel: " << message << "\n";
    m_untold.push_back(std::move(message));
}

void RegistryStore::tell_warnings()
{
    RegistryWarning sink;
    std::vector<std::string> untold;
    {
        std::lock_guard lock(m_mutex);
        if (!m_warn || m_untold.empty())
            return;
        sink = m_warn;
        untold.swap(m_untold);
    }
    for (auto const& message : untold)
        sink(message);
}

void RegistryStore::send_warnings_to(RegistryWarning warn)
{
    {
        std::lock_guard lock(m_mutex);
        m_warn = std::move(warn);
    }
    tell_warnings();
}

Result<std::unique_ptr<RegistryKey>> RegistryStore::open_key(Hive hive, std::string_view path)
{
    std::shared_ptr<KeyNode const> root;
    {
        std::lock_guard lock(m_mutex);
        root = current(hive).root;
    }
    tell_warnings();
    // The version is never changed, only replaced: it is read without the lock.
    auto* node = find_node(*root, path);
    if (!node)
        return registry_error(registry_file_not_found);
    return std::unique_ptr<RegistryKey>(std::make_unique<SnapshotKey>(std::move(root), *node));
}

Result<void> RegistryStore::set_values(Hive hive, std::string_view path, std::span<NamedValue const> values)
{
    auto changed = change_values(hive, path, values);
    tell_warnings();
    return changed;
}

Result<void> RegistryStore::change_values(Hive hive, std::string_view path, std::span<NamedValue const> values)
{
    std::lock_guard lock(m_mutex);
    auto& state = current(hive);
    auto* existing = find_node(*state.root, path);
    bool unchanged = existing && std::all_of(values.begin(), values.end(), [&](NamedValue const& entry) {
        auto index = value_index(existing->values, entry.name);
        return index && existing->values[*index].value == entry.value;
    });
    if (unchanged)
        return {};
    bool names_writable = writable_name(path) && std::all_of(values.begin(), values.end(), [](NamedValue const& entry) { return writable_name(entry.name); });
    if (!names_writable)
        return registry_error(invalid_parameter_code);
    if (!state.writable)
        return registry_error(corrupt_hive_code);
    auto changed = *state.root;
    auto& node = make_node(changed, path);
    for (auto const& entry : values)
        put_value(node, entry.name, entry.value);
    return replace_hive(hive, state, std::move(changed));
}

std::filesystem::path default_registry_folder()
{
    if (char const* folder = std::getenv("VANTREL_REGISTRY_DIR"); folder && *folder)
        return folder;
    if (auto data = absolute_env_path("XDG_DATA_HOME"))
        return *data / "vantrel" / "registry";
    if (auto home = absolute_env_path("HOME"))
        return *home / ".local" / "share" / "vantrel" / "registry";
    return "registry";
}

Result<void> write_hive_file(std::filesystem::path const& folder, Hive hive, std::span<HiveKey const> keys)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return write_file_atomically(folder / (std::string(hive_root_name(hive)) + ".reg"), format_hive(hive, keys));
}

Registry& system_registry()
{
    // Never destroyed: every write is on disk when its call returns, so the hives' trees are left for
    // the system to take back whole at exit rather than freed node by node.
    static RegistryStore& store = *new RegistryStore(default_registry_folder());
    return store;
}

}
