/*
 * Checks that platform::FileReader::open refuses anything but a regular file with the message "not
 * a regular file", and does so within a time limit instead of blocking. The refused paths are a
 * pipe, a link to it, a folder and, where one can be made, a device. A regular file then opens and
 * reports its size.
 */
#include "platform/file_system.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"
#include "support/time_limit.h"

#include <gtest/gtest.h>


using namespace vantrel;
namespace fs = std::filesystem;

// Executables and icons are read at offsets: a pipe, a device or a folder in their place is refused
// at once, never waited on.
TEST(FileReader, OpensOnlyARegularFileAndNeverWaits)
{
    test_files::ScratchFolder scratch;
    ASSERT_TRUE(test_files::make_pipe(scratch / "pipe.exe"));
    fs::create_symlink(scratch / "pipe.exe", scratch / "link.exe");
    fs::create_directories(scratch / "folder.exe");
    std::vector<fs::path> paths = { scratch / "pipe.exe", scratch / "link.exe", scratch / "folder.exe" };
    // A device is tested only when the helper manages to make one here.
    if (test_files::make_null_device(scratch / "device.exe"))
        paths.push_back(scratch / "device.exe");
    for (auto const& path : paths) {
        SCOPED_TRACE(path.filename().string());
        // run_within gives a negative status when the work outlasts the limit, which here would
        // mean the open blocked on the pipe waiting for a writer.
        int status = test_files::run_within(std::chrono::seconds(20), [&] {
            auto reader = platform::FileReader::open(path.string());
            return !reader && reader.error().message == "not a regular file" ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << (status < 0 ? "the open waited" : "not refused as no regular file");
    }
    test_files::write_file(scratch / "app.exe", "MZ");
    auto reader = platform::FileReader::open((scratch / "app.exe").string());
    ASSERT_TRUE(reader);
    auto size = reader->size();
    // size returns a result that can fail, so it is checked before its value is read.
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, 2u);
}
