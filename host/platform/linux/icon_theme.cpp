/*
 * Finds an icon file for a list of names and a pixel size by reading icon themes under the XDG
 * data folders. find_theme_icon gets the data roots and the desktop's theme name, and load_themes
 * walks that theme and its Inherits chain. For each theme, load_theme parses one index.theme into
 * ThemeFolder records, and index_icons lists each folder once into a map from icon name to files.
 * lookup_in then picks, theme by theme, a file whose folder fits the size, or else the nearest
 * one. Loaded themes are cached behind a mutex, keyed by theme name and roots.
 */
#include "platform/linux/icon_theme.h"

#include "platform/whole_file.h"

#include <gio/gio.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vantrel::platform {

namespace {

// A theme's index lists its folders: the largest themes' take some hundred kilobytes.
constexpr std::size_t most_index_bytes = 4 << 20;

// One entry of the index's Directories list. The defaults apply when its group leaves a key out,
// and type selects which of size, min/max or threshold decides a match.
struct ThemeFolder {
    std::string name;
    int size = 0;
    int min_size = 0;
    int max_size = 0;
    int threshold = 2;
    int scale = 1;
    std::string type = "Threshold";
};

// folder indexes Theme::folders, which is where the file's size rule is looked up.
struct IconFile {
    std::size_t folder;
    std::string path;
};

struct Theme {
    std::vector<std::string> bases; // the theme's folder in each data folder that has it
    std::vector<ThemeFolder> folders;
    std::vector<std::string> inherits;
    std::unordered_map<std::string, std::vector<IconFile>> icons; // by icon name, in folder order
};

// Splits on separator, trimming trailing spaces and carriage returns from each piece and dropping
// pieces left empty. Leading spaces are kept.
std::vector<std::string> split(std::string const& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        while (!part.empty() && (part.back() == ' ' || part.back() == '\r'))
            part.pop_back();
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// Roots in search order: the user's data folder (XDG_DATA_HOME, else ~/.local/share), then
// ~/.icons, then each system data folder. Each one ends in /icons.
std::vector<std::string> icon_roots()
{
    std::vector<std::string> roots;
    char const* home = std::getenv("HOME");
    char const* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home)
        roots.push_back(std::string(data_home) + "/icons");
    else if (home && *home)
        roots.push_back(std::string(home) + "/.local/share/icons");
    if (home && *home)
        roots.push_back(std::string(home) + "/.icons");
    char const* data_dirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to the two usual system folders.
    for (auto const& dir : split(data_dirs && *data_dirs ? data_dirs : "/usr/local/share:/usr/share", ':'))
        roots.push_back(dir + "/icons");
    return roots;
}

// Leading digits count, so "48" and "48px" give 48. Empty text, zero, negatives and values at
// INT_MAX or beyond give fallback.
int number(std::string const& text, int fallback)
{
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && value > 0 && value < INT_MAX ? static_cast<int>(value) : fallback;
}

// One listing per theme folder, so that a lookup needs no file-system call.
void index_icons(Theme& theme)
{
    // Folders with a scale other than 1 are never listed, so their icons are never returned.
    for (std::size_t i = 0; i < theme.folders.size(); ++i) {
        if (theme.folders[i].scale != 1)
            continue;
        // Bases are in root order, so within one folder a file from an earlier root comes first in
        // the list.
        for (auto const& base : theme.bases) {
            std::string folder = base + "/" + theme.folders[i].name;
            DIR* dir = ::opendir(folder.c_str());
            if (!dir)
                continue;
            while (dirent* entry = ::readdir(dir)) {
                std::string_view file = entry->d_name;
                // The last dot splits name from extension, so "a.b.png" is named "a.b". "." and
                // ".." give extensions that no check accepts.
                auto dot = file.rfind('.');
                if (dot == std::string_view::npos)
                    continue;
                auto extension = file.substr(dot);
                if (extension != ".png" && extension != ".svg" && extension != ".xpm")
                    continue;
                // Entries are appended in folder order, then base order. lookup_in depends on this
                // order when sizes tie.
                theme.icons[std::string(file.substr(0, dot))].push_back({ i, folder + "/" + std::string(file) });
            }
            ::closedir(dir);
        }
    }
}

std::optional<Theme> load_theme(std::string const& name, std::vector<std::string> const& roots)
{
    Theme theme;
    std::map<std::string, std::map<std::string, std::string>> groups;
    for (auto const& root : roots) {
        std::string base = root + "/" + name;
        // Read without waiting and within a bound: a pipe or a huge file there is no index.
        auto text = read_whole_file(base + "/index.theme", most_index_bytes);
        // A root with no index, an unreadable one or an empty one adds nothing to the theme.
        if (!text || !*text)
            continue;
        std::istringstream index(std::move(**text));
        theme.bases.push_back(base);
        // Only the first index found is parsed. Later roots only add their folder to bases.
        if (!groups.empty())
            continue;
        std::string line;
        std::string group;
        while (std::getline(index, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            // A "[name]" line starts a group, and the keys after it belong to that group.
            if (line.front() == '[' && line.find(']') != std::string::npos) {
                group = line.substr(1, line.find(']') - 1);
                continue;
            }
            auto equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            std::string value = line.substr(equals + 1);
            while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
                value.pop_back();
            // Keys before any group header land in group "". A repeated key keeps its last value.
            groups[group][line.substr(0, equals)] = value;
        }
    }
    if (theme.bases.empty())
        return std::nullopt;
    // operator[] adds empty groups and keys, so a missing header yields no parents and no folders
    // instead of failing.
    auto& header = groups["Icon Theme"];
    theme.inherits = split(header["Inherits"], ',');
    for (auto const& folder_name : split(header["Directories"], ',')) {
        auto& keys = groups[folder_name];
        ThemeFolder folder;
        folder.name = folder_name;
        folder.size = number(keys["Size"], 0);
        // A folder whose Size is missing, zero or not a number is left out entirely.
        if (folder.size == 0)
            continue;
        folder.scale = number(keys["Scale"], 1);
        folder.min_size = number(keys["MinSize"], folder.size);
        folder.max_size = number(keys["MaxSize"], folder.size);
        folder.threshold = number(keys["Threshold"], 2);
        if (!keys["Type"].empty())
            folder.type = keys["Type"];
        theme.folders.push_back(folder);
    }
    index_icons(theme);
    return theme;
}

// A Threshold folder of size 48 with threshold 2 matches sizes 46 to 50. A Scalable one of 16 to
// 256 matches anything in that range.
bool matches_size(ThemeFolder const& f, int size)
{
    if (f.type == "Fixed")
        return f.size == size;
    if (f.type == "Scalable")
        return f.min_size <= size && size <= f.max_size;
    return f.size - f.threshold <= size && size <= f.size + f.threshold;
}

// Gives 0 when the size lies inside the folder's range, otherwise a positive amount that ranks
// folders when none matches. Example: Scalable 16 to 256 asked for 512 gives 256.
int size_distance(ThemeFolder const& f, int size)
{
    if (f.type == "Fixed")
        return std::abs(f.size - size);
    if (f.type == "Scalable")
        return size < f.min_size ? f.min_size - size : size > f.max_size ? size - f.max_size : 0;
    if (size < f.size - f.threshold)
        return f.min_size - size;
    if (size > f.size + f.threshold)
        return size - f.max_size;
    return 0;
}

std::optional<std::string> lookup_in(Theme const& theme, std::string const& name, int size)
{
    auto found = theme.icons.find(name);
    if (found == theme.icons.end())
        return std::nullopt;
    std::optional<std::string> closest;
    int closest_distance = INT_MAX;
    // The first matching file in folder order wins at once. Otherwise the strictly smaller
    // distance wins, so ties keep the earlier file.
    for (auto const& icon : found->second) {
        auto const& folder = theme.folders[icon.folder];
        if (matches_size(folder, size))
            return icon.path;
        if (int distance = size_distance(folder, size); distance < closest_distance) {
            closest = icon.path;
            closest_distance = distance;
        }
    }
    return closest;
}

std::string desktop_theme_name()
{
    // The desktop's setting when its schema is installed; reading it needs no display.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // The lookup includes parent sources. A missing source or schema yields the "Adwaita"
    // fallback.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr;
    if (!schema)
        return "Adwaita";
    // Checking the key first means g_settings_new and g_settings_get_string are only reached for a
    // schema and key that are installed.
    bool has_key = g_settings_schema_has_key(schema, "icon-theme");
    g_settings_schema_unref(schema);
    if (!has_key)
        return "Adwaita";
    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    gchar* name = g_settings_get_string(settings, "icon-theme");
    std::string result = name && *name ? name : "Adwaita";
    g_free(name);
    g_object_unref(settings);
    return result;
}


// The themes in lookup order: the desktop's, those it inherits, hicolor last.
std::vector<Theme> load_themes(std::string const& desktop_theme, std::vector<std::string> const& roots)
{
    // order grows breadth-first as themes name parents. The find keeps each name once, so a cycle
    // of Inherits ends.
    std::vector<std::string> order { desktop_theme };
    std::vector<Theme> themes;
    // At most 16 names are tried, counting those that fail to load.
    for (std::size_t i = 0; i < order.size() && i < 16; ++i) {
        auto theme = load_theme(order[i], roots);
        if (!theme)
            continue;
        for (auto const& parent : theme->inherits) {
            if (std::find(order.begin(), order.end(), parent) == order.end())
                order.push_back(parent);
        }
        themes.push_back(std::move(*theme));
    }
    // hicolor is loaded here only when no theme in the chain named it.
    if (std::find(order.begin(), order.end(), "hicolor") == order.end()) {
        if (auto hicolor = load_theme("hicolor", roots))
            themes.push_back(std::move(*hicolor));
    }
    return themes;
}

}

std::optional<std::string> find_theme_icon(std::vector<std::string> const& names, int size)
{
    // Theme indexes are kept per set of data folders and theme: reading them costs far more than
    // a scan's lookups, and themes change only with an installation.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<std::vector<Theme> const>> cache;
    auto roots = icon_roots();
    std::string theme_name = desktop_theme_name();
    // The newline-joined roots are part of the key, so a changed XDG variable leads to a fresh
    // load instead of a stale result.
    std::string key = theme_name;
    for (auto const& root : roots)
        key += '\n' + root;
    std::shared_ptr<std::vector<Theme> const> themes;
    {
        std::lock_guard lock(mutex);
        // operator[] makes an empty slot on first use. Loading under the lock makes concurrent
        // first callers wait for one load instead of each doing it.
        auto& slot = cache[key];
        if (!slot)
            slot = std::make_shared<std::vector<Theme> const>(load_themes(theme_name, roots));
        // Holding the shared_ptr lets the lookups below run after the lock is released.
        themes = slot;
    }
    // A theme's own icon for any of the names comes before a later theme's icon for a closer name.
    for (auto const& theme : *themes) {
        for (auto const& name : names) {
            if (auto path = lookup_in(theme, name, size))
                return path;
        }
    }
    return std::nullopt;
}

}
