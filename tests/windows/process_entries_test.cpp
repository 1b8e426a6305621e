// Walking a process snapshot: Wine's snapshot never fails part-way, so the reads are played here.
#include "platform/windows/process_entries.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace vantrel::platform;

namespace {

// One scripted result of a snapshot read: a nonzero id yields that entry, and id 0 fails and
// leaves `error` as the last error.
struct Read {
    ProcessId id; // 0: the read fails with `error`
    wchar_t const* name;
    DWORD error;
};

// The reads of one walk, played in order.
class PlayedSnapshot {
public:
    explicit PlayedSnapshot(std::vector<Read> reads) : m_reads(std::move(reads)) { }

    // The returned reader captures this object, so the snapshot must outlive it. Each call takes
    // the next scripted read, and a call past the script fails the test, so a walk must stop at
    // its first failed read.
    windows::ReadProcessEntry reader()
    {
        return [this](PROCESSENTRY32W& entry) {
            // The caller must set dwSize before each read, as the snapshot functions require.
            EXPECT_EQ(entry.dwSize, sizeof entry);
            EXPECT_LT(m_next, m_reads.size()) << "read on after a failed read";
            if (m_next >= m_reads.size())
                return false;
            auto const& read = m_reads[m_next++];
            if (read.id == 0) {
                SetLastError(read.error);
                return false;
            }
            entry.th32ProcessID = read.id;
            // szExeFile holds MAX_PATH characters; the scripted names are far shorter, so the copy
            // ends with its NUL.
            wcsncpy(entry.szExeFile, read.name, MAX_PATH);
            return true;
        };
    }

private:
    std::vector<Read> m_reads;
    std::size_t m_next = 0;
};

}

TEST(ProcessEntries, TheWalkAnswersWhatItReadWhateverStoppedIt)
{
    struct Case {
        char const* what;
        std::vector<Read> reads;
        std::vector<std::string> names;
    };
    // Whatever ends the walk, the entries read before it are kept and no error is reported. A name
    // that is not valid UTF-16 still yields an entry, with a substitute where the lone surrogate
    // stood.
    Case const cases[] = {
        { "the list's end", { { 4, L"System.exe", 0 }, { 8, L"Game.exe", 0 }, { 0, nullptr, ERROR_NO_MORE_FILES } },
            { "System.exe", "Game.exe" } },
        { "an error part-way", { { 4, L"System.exe", 0 }, { 8, L"Game.exe", 0 }, { 0, nullptr, ERROR_ACCESS_DENIED } },
            { "System.exe", "Game.exe" } },
        { "an error at the first entry", { { 0, nullptr, ERROR_INVALID_PARAMETER } }, {} },
        { "an empty list", { { 0, nullptr, ERROR_NO_MORE_FILES } }, {} },
        { "a name that is not UTF-16", { { 12, L"Caf\xD800.exe", 0 }, { 0, nullptr, ERROR_NO_MORE_FILES } },
            { "Caf\xEF\xBF\xBD.exe" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PlayedSnapshot snapshot(c.reads);
        auto reader = snapshot.reader();
        std::vector<std::string> names;
        for (auto const& process : windows::read_process_entries(reader, reader))
            names.push_back(process.image_name);
        EXPECT_EQ(names, c.names);
    }
}
