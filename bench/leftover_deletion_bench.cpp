// Deleting a leftover of 1,101 folders and 10,000 files against `rm -rf` of the same tree, each on a
// fresh copy: both times and their ratio from one run.
#include "uninstall/leftover_deletion.h"

#include "uninstall/private_profile.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace vantrel;
using Clock = std::chrono::steady_clock;

namespace {

// Each of 100 top folders holds 10 subfolders of 10 empty files: 100 × (10 + 1) + 1 = 1,101
// folders counting the root, and 100 × 10 × 10 = 10,000 files.
constexpr int top_folders = 100;
constexpr int sub_folders = 10;
constexpr int files_per_folder = 10;
constexpr int rounds = 5;

// Returns false only when a file cannot be opened; create_directories without an error_code throws
// instead.
bool make_tree(std::filesystem::path const& root)
{
    for (int t = 0; t < top_folders; ++t) {
        for (int s = 0; s < sub_folders; ++s) {
            auto folder = root / std::to_string(t) / std::to_string(s);
            std::filesystem::create_directories(folder);
            for (int f = 0; f < files_per_folder; ++f) {
                // The files are created empty, so both timings measure removing entries rather
                // than data.
                int fd = ::open((folder / ("f" + std::to_string(f))).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0)
                    return false;
                ::close(fd);
            }
        }
    }
    return true;
}

// The best of the rounds, each on a tree made anew before the clock starts.
template<typename Work>
double best_ms(std::filesystem::path const& root, Work work)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        // -1 marks a failed round, and main checks for it.
        if (!make_tree(root))
            return -1;
        auto start = Clock::now();
        // A deletion that reports failure also yields -1, so a partial delete is never timed as a
        // result.
        if (!work())
            return -1;
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}

int main()
{
    test_files::PrivateProfile profile;
    // Both measurements delete this same path under profile.local(), rebuilt before every round.
    auto root = profile.local() / "Mira";
    auto ignore = [](std::string_view, std::string_view, std::string_view) { };
    // The round counts only when the result's success flag is set.
    double deletion = best_ms(root, [&] { return delete_leftovers({ root.string() }, ignore).success; });
    // Run through std::system, so rm_ms includes starting a shell and rm.
    std::string rm = "rm -rf '" + root.string() + "'";
    double rm_ms = best_ms(root, [&] { return std::system(rm.c_str()) == 0; });
    if (deletion < 0 || rm_ms < 0) {
        std::fprintf(stderr, "a deletion failed\n");
        return 1;
    }
    // The counts printed here come from the constants, not from a walk of the tree.
    std::printf("folders: %d, files: %d\ndelete_leftovers: %.1f ms\nrm -rf: %.1f ms\nratio delete_leftovers / rm -rf: %.2f\n",
        top_folders * (sub_folders + 1) + 1, top_folders * sub_folders * files_per_folder, deletion, rm_ms, deletion / rm_ms);
    return 0;
}
