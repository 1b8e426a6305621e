/*
 * Finds an installed application's candidate executables and picks the main one. Candidates come
 * from the display icon's executable first and then from the install folder's entries, each kept
 * only when it is an existing .exe whose stem mentions no installer, uninstaller, setup or update
 * word that the application name lacks; CandidateSet drops repeats. Each survivor is tested for
 * the console subsystem, choose_main flags one as main, and a stable sort by launcher_order puts
 * it first. The overloads without a cache make a fresh FileCache for each call.
 */
#include "catalogue/executable_discovery.h"

#include "catalogue/console_executable.h"
#include "platform/path_text.h"
#include "support/utf8.h"
#include "text/unicode.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <unordered_set>

namespace vantrel {

namespace {

using Words = std::span<std::string_view const>;

// Matches are substrings, so a stem "uninstall" also mentions "install".
constexpr std::array<std::string_view, 2> installer_words { "installer", "install" };
constexpr std::array<std::string_view, 3> uninstaller_words { "uninstall", "uninst", "unins" };
constexpr std::array<std::string_view, 1> setup_words { "setup" };
constexpr std::array<std::string_view, 1> update_words { "update" };

bool mentions(std::string_view lower_text, Words words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return contains(lower_text, word); });
}

std::string_view strip_quotes(std::string_view text)
{
    // Every leading and every trailing quote goes, not a matched pair: "C:\App\a.exe",0 loses only
    // its first quote here.
    while (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return text;
}

// Every character after the last comma is a number character or '-' (none at all counts too).
bool is_icon_index(std::string_view text)
{
    std::size_t pos = 0;
    // An empty remainder passes, so a bare trailing comma is cut as well.
    while (pos < text.size()) {
        char32_t cp = decode_utf8_at(text, pos);
        if (cp != U'-' && !is_numeric(cp))
            return false;
    }
    return true;
}

bool is_executable_file(platform::FileCache& files, std::string const& path)
{
    // The extension test comes first so that only .exe names cost a file system query.
    return to_lower(extension_of(file_name_of(path))) == "exe" && files.kind(path) == platform::PathKind::File;
}

// Paths in the order they came, each once by `same_path`.
class CandidateSet {
public:
    void add(std::string path)
    {
        // The first path with a given key wins, so the display icon's path stays ahead of the same
        // file found in the folder listing.
        if (m_keys.insert(path_key(path)).second)
            m_paths.push_back(std::move(path));
    }
    std::vector<std::string> const& paths() const { return m_paths; }

private:
    std::unordered_set<std::string> m_keys;
    std::vector<std::string> m_paths;
};

void choose_main(std::vector<AppLauncher>& launchers, std::string const& target)
{
    if (launchers.empty())
        return;
    std::vector<std::string> stems;
    stems.reserve(launchers.size());
    for (auto const& launcher : launchers)
        stems.push_back(to_lower(stem_of(launcher.name)));

    auto equal = [&](std::size_t i) { return stems[i] == target; };
    auto related = [&](std::size_t i) { return contains(target, stems[i]) || contains(stems[i], target); };
    auto windowed = [&](std::size_t i) { return !launchers[i].is_cli; };

    // Earlier passes win, so a windowed launcher beats a console one whatever its name: for app
    // "notepad" with console notepad.exe and windowed np.exe, passes 1 and 2 find no windowed
    // match and pass 3 marks np.exe. The last pass makes sure one launcher is marked whenever
    // there is any.
    auto passes = std::array<std::function<bool(std::size_t)>, 6> {
        [&](std::size_t i) { return equal(i) && windowed(i); },
        [&](std::size_t i) { return related(i) && windowed(i); },
        windowed,
        equal,
        related,
        [](std::size_t) { return true; },
    };
    for (auto const& pass : passes) {
        for (std::size_t i = 0; i < launchers.size(); ++i) {
            if (pass(i)) {
                launchers[i].is_main = true;
                return;
            }
        }
    }
}

}

NameWordFlags name_word_flags(std::string const& app_name)
{
    std::string lower = to_lower(app_name);
    return {
        mentions(lower, installer_words),
        mentions(lower, uninstaller_words),
        mentions(lower, setup_words),
        mentions(lower, update_words),
    };
}

bool is_excluded_executable(NameWordFlags const& flags, std::string const& path)
{
    auto name = file_name_of(path);
    if (name.empty())
        return false;
    std::string stem = to_lower(stem_of(name));
    // For app "Foo", unins000.exe is dropped because the name lacks "unins"; for app "Foo Setup",
    // setup.exe stays.
    return (!flags.installer && mentions(stem, installer_words))
        || (!flags.uninstaller && mentions(stem, uninstaller_words))
        || (!flags.setup && mentions(stem, setup_words))
        || (!flags.update && mentions(stem, update_words));
}

std::string display_icon_executable_text(std::string const& display_icon)
{
    // "C:\App\a.exe",0 is trimmed, loses its leading quote, then the ",0" after the last comma,
    // then the trailing quote, leaving C:\App\a.exe.
    std::string_view text = strip_quotes(trim_white_space(display_icon));
    auto comma = text.rfind(',');
    if (comma != std::string_view::npos && is_icon_index(text.substr(comma + 1)))
        text = text.substr(0, comma);
    return std::string(strip_quotes(trim_white_space(text)));
}

bool launcher_order(AppLauncher const& a, AppLauncher const& b)
{
    if (a.is_main != b.is_main)
        return a.is_main;
    if (a.is_cli != b.is_cli)
        return !a.is_cli;
    // Only launchers equal on both flags reach the name, compared without case.
    return code_point_less(to_lower(a.name), to_lower(b.name));
}

std::vector<AppLauncher> discover_launchers(platform::FileCache& files, std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name)
{
    auto flags = name_word_flags(app_name);
    auto accepts = [&](std::string const& path) { return is_executable_file(files, path) && !is_excluded_executable(flags, path); };

    // The folder is listed before the display icon is looked at: the listing tells the kinds of its
    // files, the display icon's usually among them. Listing fails for anything but a folder, links
    // followed.
    std::vector<std::string> names;
    // A blank location lists nothing and leaves the display icon as the only source; a failed
    // listing ends the same way.
    if (!trim_white_space(install_location).empty()) {
        if (auto listed = files.folder_entry_names(install_location))
            names = std::move(*listed);
    }

    CandidateSet candidates;
    // Added before the folder entries, so a duplicate keeps this spelling of the path.
    if (display_icon) {
        std::string path = display_icon_executable_text(*display_icon);
        if (accepts(path))
            candidates.add(std::move(path));
    }
    for (auto const& name : names) {
        std::string path = join_path(install_location, name);
        if (accepts(path))
            candidates.add(std::move(path));
    }

    std::vector<AppLauncher> launchers;
    for (auto const& path : candidates.paths())
        launchers.push_back({ std::string(file_name_of(path)), path, false, is_console_executable(files, path) });
    choose_main(launchers, to_lower(app_name));

    // Stable, so launchers that compare equal keep candidate order.
    std::stable_sort(launchers.begin(), launchers.end(), launcher_order);
    return launchers;
}

std::vector<AppLauncher> discover_launchers(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name)
{
    platform::FileCache files;
    return discover_launchers(files, install_location, display_icon, app_name);
}

std::optional<std::string> find_main_executable(platform::FileCache& files, std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name)
{
    auto launchers = discover_launchers(files, install_location, display_icon, app_name);
    // Empty when no candidate passed; otherwise the front is the launcher choose_main marked.
    if (launchers.empty())
        return std::nullopt;
    return launchers.front().path;
}

std::optional<std::string> find_main_executable(std::string const& install_location,
    std::optional<std::string> const& display_icon, std::string const& app_name)
{
    platform::FileCache files;
    return find_main_executable(files, install_location, display_icon, app_name);
}

}
