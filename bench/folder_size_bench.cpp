// The folder-size walk against `du -sb` on the same generated tree of 100,000 files, warm cache:
// both times and their ratio from one run.
#include "catalogue/folder_size.h"

#include "../tests/catalogue/catalogue_fixtures.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace vantrel;
using Clock = std::chrono::steady_clock;

namespace {

// The generated tree holds top_folders × sub_folders × files_per_folder files, 100 × 10 × 100 =
// 100,000, the count printed at the end.
constexpr int top_folders = 100;
constexpr int sub_folders = 10;
constexpr int files_per_folder = 100;

template<typename Work>
double best_ms(int rounds, Work work)
{
    // Starts above any real timing so the first round always replaces it; keeping the minimum over
    // the rounds drops rounds slowed by other load on the machine.
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}

int main()
{
    fixture::TempFolder dir;
    std::string root = dir / "tree";
    std::uint64_t expected = 0;
    for (int t = 0; t < top_folders; ++t) {
        for (int s = 0; s < sub_folders; ++s) {
            std::string folder = root + "/" + std::to_string(t) + "/" + std::to_string(s);
            std::filesystem::create_directories(folder);
            for (int f = 0; f < files_per_folder; ++f) {
                std::string path = folder + "/f" + std::to_string(f);
                int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                // A fixed size between 0 and 65,535 bytes for each file; for t=1, s=0, f=2 it is
                // (7919 + 62) % 65536 = 7981. Because ftruncate writes no data, what both tools
                // sum is the file's apparent size.
                std::uint64_t size = (t * 7919 + s * 104729 + f * 31) % 65536;
                if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)
                    return 1;
                ::close(fd);
                // The exact total that dir_size must return in the warm-up check.
                expected += size;
            }
        }
    }
    // Output goes to /dev/null so that printing is not timed, and the root is single-quoted so the
    // shell passes it as one argument.
    std::string du = "du -sb '" + root + "' > /dev/null";

    // Warm the cache for both.
    if (dir_size(root) != expected || std::system(du.c_str()) != 0) {
        std::fprintf(stderr, "the walk or du failed\n");
        return 1;
    }
    // Timed only after the warm-up pass above, so both figures are warm-cache; the result is
    // discarded because it was already checked.
    double walk = best_ms(5, [&] { std::uint64_t n = dir_size(root); (void)n; });
    // Each round goes through std::system, so du_ms includes starting a shell and du as well as
    // the walk.
    double du_ms = best_ms(5, [&] { int rc = std::system(du.c_str()); (void)rc; });
    std::printf("files: %d\ndir_size: %.1f ms\ndu -sb: %.1f ms\nratio dir_size / du: %.2f\n",
        top_folders * sub_folders * files_per_folder, walk, du_ms, walk / du_ms);
    return 0;
}
