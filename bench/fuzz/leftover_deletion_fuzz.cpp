// libFuzzer target: delete_leftovers against a fixed profile in a temporary folder. Each input
// builds folders, files and links inside the roots (links may point anywhere: outside, at a root,
// up with ".."), then asks to delete paths made of roots, names, "..", "." and odd bytes. After
// every input everything outside the roots must be exactly as it was, and the roots must remain.
#include "uninstall/leftover_deletion.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the snapshot keeps for one path: its type as seen without following links and, for a link,
// the text it points at, so a retargeted link counts as a change even though its type is
// unchanged.
struct Entry {
    fs::file_type type;
    std::string link_target;
    // The defaulted equality is what lets check() compare two whole snapshot maps with !=.
    bool operator==(Entry const&) const = default;
};

// Built once per process. The constructor makes a fixed tree, points the profile variables into it
// and takes the baseline snapshot. Each input then clears the roots, and check() compares the tree
// against that baseline.
class Sandbox {
public:
    Sandbox()
    {
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern names the folder it created;
        // when it fails there is nothing to check in, so the run aborts.
        auto pattern = (fs::temp_directory_path() / "vantrel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        // Deep enough that no path or link of an input climbs out of the watched folder.
        m_top = pattern;
        // The "w" folders between m_top and m_base are inside the snapshot, so a path that climbs
        // up to eight levels with ".." still lands in watched folders.
        m_base = m_top / "w/w/w/w/w/w/w/w";
        // Near-miss neighbours of the roots (localx, LOCAL differing only in case, Desktop beside
        // Documents, outside) hold files, so removing anything there by prefix or by case shows up
        // as a snapshot difference.
        for (auto const* folder : { "local", "roaming-real", "profile/Documents", "profile/Desktop", "outside/keep/sub",
                 "localx/Mira", "LOCAL/Mira" })
            fs::create_directories(m_base / folder);
        // "local\\Mira" names a single file in m_base whose name contains a backslash; it is not
        // inside local, so it sits outside every root and must survive.
        for (auto const* file : { "outside/keep/f", "outside/keep/sub/g", "localx/Mira/f", "LOCAL/Mira/f", "profile/Desktop/f", "local\\Mira" })
            std::ofstream(m_base / file) << "keep";
        // APPDATA names roaming-link, while the root list holds roaming-real, the folder it points
        // to; check() requires the link itself to remain a link.
        fs::create_directory_symlink(m_base / "roaming-real", m_base / "roaming-link");
        fs::create_directory_symlink(m_base / "outside/keep", m_base / "outside/link-to-keep");
        ::setenv("LOCALAPPDATA", (m_base / "local").c_str(), 1);
        ::setenv("APPDATA", (m_base / "roaming-link").c_str(), 1);
        ::setenv("USERPROFILE", (m_base / "profile").c_str(), 1);
        // The roots are the real folders behind LOCALAPPDATA, APPDATA and USERPROFILE/Documents;
        // profile itself is not a root, so Desktop counts as outside.
        m_roots = { m_base / "local", m_base / "roaming-real", m_base / "profile/Documents" };
        // Taken before any input runs, so each check compares against the tree exactly as built
        // here.
        m_before = snapshot();
    }

    ~Sandbox()
    {
        std::error_code error;
        // The error_code overload keeps the destructor from throwing during teardown.
        fs::remove_all(m_top, error);
    }

    fs::path const& top() const { return m_top; }
    fs::path const& base() const { return m_base; }
    std::vector<fs::path> const& roots() const { return m_roots; }

    // Empties each root but keeps the root folder itself, so each input starts from empty roots;
    // remove_all on a link removes the link, not its target.
    void clear_roots() const
    {
        for (auto const& root : m_roots) {
            std::error_code error;
            for (auto const& entry : fs::directory_iterator(root, error))
                fs::remove_all(entry.path(), error);
        }
    }

    void check() const
    {
        for (auto const& root : m_roots) {
            // symlink_status makes a root that has been replaced by a link to a folder fail here,
            // and not only a root that is gone.
            if (!fs::is_directory(fs::symlink_status(root)))
                std::abort();
        }
        if (!fs::is_symlink(m_base / "roaming-link") || snapshot() != m_before)
            std::abort();
    }

private:
    // Everything in the sandbox except what lies inside a root, links not followed.
    std::map<std::string, Entry> snapshot() const
    {
        std::map<std::string, Entry> entries;
        std::error_code error;
        // Any iteration error aborts, because a partial listing could not be compared with the
        // baseline.
        for (auto it = fs::recursive_directory_iterator(m_top, error); it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (error)
                std::abort();
            auto const& path = it->path();
            bool inside_root = false;
            for (auto const& root : m_roots)
                inside_root = inside_root || path.parent_path() == root;
            if (inside_root) {
                // Stops the iterator from entering the child, so nothing under a root reaches the
                // snapshot. Directory links such as roaming-link are listed but not entered,
                // because the iterator does not follow links by default.
                it.disable_recursion_pending();
                continue;
            }
            auto status = fs::symlink_status(path);
            entries[path.string()] = { status.type(), status.type() == fs::file_type::symlink ? fs::read_symlink(path).string() : "" };
        }
        return entries;
    }

    fs::path m_top;
    fs::path m_base;
    std::vector<fs::path> m_roots;
    std::map<std::string, Entry> m_before;
};

// Hands out the fuzz input one byte at a time; once the input runs out, every next() returns 0, so
// callers never read past the data and an empty input still takes a fixed path.
class Input {
public:
    Input(std::uint8_t const* data, std::size_t size) : m_data(data), m_size(size) { }
    bool empty() const { return m_pos >= m_size; }
    std::uint8_t next() { return empty() ? 0 : m_data[m_pos++]; }

private:
    std::uint8_t const* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Plain names, used for what is built inside the roots.
std::string const plain_names[] = { "Mira", "mira", "MIRA", "sub", "x", "Mira\xff", "link" };
// Anything a path may hold.
std::string const path_names[] = { "Mira", "mira", "MIRA", "sub", "x", "Mira\xff", "link", "..", ".", "", "a\\b",
    std::string(1, '\0'), "local", "Documents", "keep", "link-to-keep" };

// Maps a byte to one of 12 starting points: the roots, the APPDATA link, neighbours that are not
// roots, base, top, and two spellings that reach local through "..".
std::string prefix(Sandbox const& sandbox, std::uint8_t choice)
{
    auto const& base = sandbox.base();
    switch (choice % 12) {
    case 0: return (base / "local").string();
    case 1: return (base / "roaming-link").string();
    case 2: return (base / "roaming-real").string();
    case 3: return (base / "profile/Documents").string();
    case 4: return (base / "profile").string();
    case 5: return (base / "outside").string();
    case 6: return (base / "localx").string();
    case 7: return (base / "LOCAL").string();
    case 8: return base.string();
    case 9: return sandbox.top().string();
    case 10: return (base / "LOCAL/../local").string();
    // The kernel resolves ".." after following roaming-link to roaming-real, whose parent is also
    // base, so this too reaches local, but only by way of the link.
    default: return (base / "roaming-link/../local").string();
    }
}

// In plain mode the path starts at a root and adds 0 to 4 plain names. For example, the bytes 2,
// 1, 3 give roots[2] plus "/sub", that is profile/Documents/sub. Otherwise it may start at any
// prefix and use any name.
std::string path_from(Input& input, Sandbox const& sandbox, bool plain)
{
    std::string path = plain ? sandbox.roots()[input.next() % sandbox.roots().size()].string() : prefix(sandbox, input.next());
    int components = input.next() % 5;
    for (int i = 0; i < components; ++i) {
        std::uint8_t pick = input.next();
        path += '/';
        path += plain ? plain_names[pick % std::size(plain_names)] : path_names[pick % std::size(path_names)];
    }
    // A trailing slash on one path in four, in the non-plain mode only.
    if (!plain && input.next() % 4 == 0)
        path += '/';
    return path;
}

// Building through a link made by an earlier step would build outside the roots.
bool passes_a_link(fs::path const& path)
{
    // Builds the absolute path one component at a time and checks each prefix without following
    // links; a prefix that does not exist yet only sets error and counts as no link.
    fs::path prefix;
    for (auto const& part : path) {
        prefix /= part;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(prefix, error)))
            return true;
    }
    return false;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Static, so the tree, the environment variables and the baseline are set up on the first
    // input and shared by every later input in the process.
    static Sandbox sandbox;
    sandbox.clear_roots();
    Input input(data, size);

    // Up to 11 build steps, stopping early once the input is used up.
    int builds = input.next() % 12;
    for (int i = 0; i < builds && !input.empty(); ++i) {
        std::uint8_t op = input.next();
        fs::path path = path_from(input, sandbox, true);
        if (passes_a_link(path))
            continue;
        std::error_code error;
        // Makes the parent folders first so that a file or link deep in the tree has a place to
        // go; errors are ignored and the step then simply has no effect.
        fs::create_directories(path.parent_path(), error);
        // op % 4 picks the step: 0 makes a folder, 1 a file, and 2 or 3 a link whose target comes
        // from the non-plain builder, so it may point outside, at a root, or up with "..".
        switch (op % 4) {
        case 0: fs::create_directories(path, error); break;
        case 1: std::ofstream(path) << "x"; break;
        default: fs::create_symlink(path_from(input, sandbox, false), path, error); break;
        }
    }

    std::vector<std::string> paths;
    // Between 1 and 4 paths in each deletion call.
    int count = 1 + input.next() % 4;
    for (int i = 0; i < count; ++i)
        paths.push_back(path_from(input, sandbox, false));
    (void)vantrel::delete_leftovers(paths, [](std::string_view, std::string_view, std::string_view) { });

    // Aborts on any change outside the roots or any lost root, which libFuzzer reports as a crash
    // for this input.
    sandbox.check();
    return 0;
}
