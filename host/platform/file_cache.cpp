/*
 * Answers a catalogue scan's file-system questions once each. Kinds go into a PathKinds map behind
 * a mutex, which other threads' caches may share, while file heads are kept per cache. `file`
 * opens a path on first use and records either the open failure or a head of up to head_size
 * bytes. `read` serves a range from that head when it covers it, else from the kept reader or a
 * fresh open. Heads, readers and recorded failures last until close_files.
 */
#include "platform/file_cache.h"

#include <algorithm>

namespace vantrel::platform {

std::optional<PathKind> PathKinds::find(std::string const& path) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_kinds.find(path);
    if (it == m_kinds.end())
        return std::nullopt;
    return it->second;
}

PathKind PathKinds::add(std::string const& path, PathKind kind)
{
    std::lock_guard lock(m_mutex);
    // emplace leaves an existing entry alone, so threads that learn a path's kind at the same time
    // all get the one stored first.
    return m_kinds.emplace(path, kind).first->second;
}

void PathKinds::add_all(std::vector<std::pair<std::string, PathKind>> kinds)
{
    std::lock_guard lock(m_mutex);
    for (auto& [path, kind] : kinds)
        m_kinds.emplace(std::move(path), kind);
}

PathKind FileCache::kind(std::string const& path)
{
    if (auto known = m_kinds->find(path))
        return *known;
    // Asked outside the lock, so that threads do not wait on each other's questions.
    return m_kinds->add(path, path_kind(path));
}

Result<std::vector<std::string>> FileCache::folder_entry_names(std::string const& path)
{
    auto listing = folder_listing(path);
    if (!listing)
        return listing.error();
    std::string prefix = path;
    // A path already ending in a separator gets none added: "/" with "etc" gives "/etc", not
    // "//etc".
    if (!prefix.empty() && !is_path_separator(prefix.back()))
        prefix.push_back(path_separator);
    std::vector<std::string> names;
    names.reserve(listing->size());
    std::vector<std::pair<std::string, PathKind>> kinds;
    kinds.reserve(listing->size());
    for (auto& entry : *listing) {
        if (entry.kind)
            kinds.emplace_back(prefix + entry.name, *entry.kind);
        names.push_back(std::move(entry.name));
    }
    m_kinds->add_all(std::move(kinds));
    return names;
}

FileCache::OpenFile& FileCache::file(std::string const& path)
{
    auto it = m_files.find(path);
    if (it != m_files.end())
        return it->second;
    OpenFile opened;
    auto reader = FileReader::open(path);
    if (!reader) {
        opened.open_failure = reader.error();
    } else {
        // A failed read leaves no head: every read then goes to the file and fails as it would.
        opened.head.resize(head_size);
        auto got = reader->read_some(0, opened.head);
        opened.head.resize(got ? *got : 0);
        // Failed opens are recorded too and count here, so once 32 paths are recorded, later files
        // keep only their head.
        if (m_files.size() < most_kept_open)
            opened.reader = std::move(*reader);
    }
    return m_files.emplace(path, std::move(opened)).first->second;
}

Result<void> FileCache::read(std::string const& path, std::uint64_t offset, std::span<std::uint8_t> buffer)
{
    auto& f = file(path);
    // The offset is checked before subtracting so the subtraction cannot wrap: with a 4096-byte
    // head, offset 4000 and 96 bytes is copied, while 97 bytes goes to the file.
    if (offset <= f.head.size() && buffer.size() <= f.head.size() - offset) {
        std::copy_n(f.head.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
        return {};
    }
    if (f.open_failure)
        return *f.open_failure;
    if (f.reader)
        return f.reader->read_exact(offset, buffer);
    // A file whose descriptor was not kept is opened again.
    auto again = FileReader::open(path);
    if (!again)
        return again.error();
    return again->read_exact(offset, buffer);
}

void FileCache::close_files()
{
    m_files.clear();
}

}
