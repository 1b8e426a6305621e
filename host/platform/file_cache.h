#pragma once

#include "platform/file_system.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantrel::platform {

// The kinds of paths one scan has learnt, shared by the caches of the threads it runs on. The first
// kind learnt for a path stays.
class PathKinds {
public:
    std::optional<PathKind> find(std::string const& path) const;
    // The kind kept for the path: this one, or one learnt before.
    PathKind add(std::string const& path, PathKind kind);
    void add_all(std::vector<std::pair<std::string, PathKind>> kinds);

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, PathKind> m_kinds;
};

// What one catalogue scan learns of the file system, so that it asks each question once: the kind of
// every path it names (a folder's listing tells the kinds of its plain entries), and the head of every
// file it reads, taken with one read. A file's descriptor stays open after its head for the reads
// that follow, until `close_files`. Kinds are kept for the cache's whole life (or the shared kinds'),
// heads until `close_files`. Answers are the same as asking the file system each time. One cache
// serves one thread at a time; the kinds it is given may be shared with other threads' caches.
class FileCache {
public:
    // Enough for the headers of a program and its section table.
    static constexpr std::size_t head_size = 4096;

    FileCache() : m_own_kinds(std::make_unique<PathKinds>()), m_kinds(m_own_kinds.get()) { }
    explicit FileCache(PathKinds& shared_kinds) : m_kinds(&shared_kinds) { }
    FileCache(FileCache const&) = delete;
    FileCache& operator=(FileCache const&) = delete;

    // As `path_kind`.
    PathKind kind(std::string const& path);

    // The names of `folder_listing`; the kinds the listing tells are kept for the entries' paths,
    // which are the folder joined with the names.
    Result<std::vector<std::string>> folder_entry_names(std::string const& path);

    // Fills the buffer from `offset` of the file, as `FileReader::read_exact` would: from the head
    // when it holds those bytes, else with one read through the file's open descriptor.
    Result<void> read(std::string const& path, std::uint64_t offset, std::span<std::uint8_t> buffer);

    // Lets go of every head and descriptor.
    void close_files();

private:
    struct OpenFile {
        std::optional<FileReader> reader; // none when not kept open, or when opening failed
        std::optional<Error> open_failure;
        std::vector<std::uint8_t> head;
    };

    OpenFile& file(std::string const& path);

    // More descriptors than this are not kept: a file beyond it is opened again for each later read.
    static constexpr std::size_t most_kept_open = 32;

    std::unique_ptr<PathKinds> m_own_kinds;
    PathKinds* m_kinds;
    std::unordered_map<std::string, OpenFile> m_files;
};

}
