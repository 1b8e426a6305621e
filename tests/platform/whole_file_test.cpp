#include "platform/whole_file.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test_files::ScratchFolder;
using vantrel::test_files::write_file;

namespace {

namespace fs = std::filesystem;

// A file past its bound is refused without being read: a large one by its size, one whose size
// says less than it holds once a byte past the bound has come.
TEST(WholeFile, ReadsNoFurtherThanItsBound)
{
    ScratchFolder scratch;
    write_file(scratch / "ten", "0123456789");
    // Sparse: as long as an oversized store that was never written, without the disk it would take.
    write_file(scratch / "sparse", "");
    fs::resize_file(scratch / "sparse", std::uintmax_t { 2 } << 30);
    struct Case {
        char const* what;
        fs::path path;
        std::size_t bound;
        char const* error; // nullptr: read whole
    };
    Case const cases[] = {
        { "a file at its bound", scratch / "ten", 10, nullptr },
        { "a byte past it", scratch / "ten", 9, "too large: more than 9 bytes" },
        { "a 2 GiB file", scratch / "sparse", 16 << 20, "too large: more than 16 MiB" },
        { "a file whose size says 0", "/proc/self/maps", 64, "too large: more than 64 bytes" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = platform::read_whole_file(c.path, c.bound);
        if (!c.error) {
            ASSERT_TRUE(read && *read);
            EXPECT_EQ(**read, "0123456789");
            continue;
        }
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, c.error);
    }
}

}
