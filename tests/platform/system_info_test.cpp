#include "platform/system_info.h"
#include "support/mount_namespace.h"
#include "support/scratch_folder.h"
#include "support/time_limit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vantrel;
using vantrel::test_files::ScratchFolder;

namespace {

// os-release is read at every start, for the log's banner: a pipe in its place is no os-release,
// and the start goes on without waiting for a writer.
TEST(SystemInfo, APipeInPlaceOfOsReleaseIsNoneAndNotWaitedOn)
{
    ScratchFolder scratch;
    auto pipe = scratch / "os-release";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto ran = test_files::run_in_mount_namespace([&] {
        // Both names lead to the pipe; the one is often a link to the other.
        for (char const* path : { "/etc/os-release", "/usr/lib/os-release" }) {
            if (!test_files::bind_mount(pipe.string(), path) && std::filesystem::exists(path))
                return 3;
        }
        int outcome = test_files::run_within(std::chrono::seconds(10), [] { return platform::os_version() ? 1 : 0; });
        return outcome < 0 ? 2 : outcome;
    });
    if (ran.skipped)
        GTEST_SKIP() << *ran.skipped;
    EXPECT_EQ(ran.status, 0) << "1: a name read from the pipe; 2: the read waited on the pipe; 3: no pipe mounted";
}

}
