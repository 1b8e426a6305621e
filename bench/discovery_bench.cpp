// Executable discovery over one install folder of N programs: the median time of discover_launchers
// for each N given, so that the growth with N shows (linear: four times the programs, four times the
// time). Usage: bench_discovery N...   (prints one line per N: N, median ms)
#include "catalogue/executable_discovery.h"

#include "../tests/catalogue/catalogue_fixtures.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

using namespace vantrel;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: bench_discovery N...\n";
        return 2;
    }
    auto program = fixture::pe_image(fixture::windows_gui);
    for (int arg = 1; arg < argc; ++arg) {
        int count = std::stoi(argv[arg]);
        fixture::TempFolder dir;
        std::string folder = dir / "app";
        for (int i = 0; i < count; ++i)
            fixture::write_bytes(folder + "/tool-" + std::to_string(i) + ".exe", program);
        std::vector<double> times;
        for (int round = 0; round < 7; ++round) {
            auto start = std::chrono::steady_clock::now();
            auto launchers = discover_launchers(folder, std::nullopt, "Tool Box");
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (static_cast<int>(launchers.size()) != count) {
                std::cerr << "bench_discovery: found " << launchers.size() << " of " << count << "\n";
                return 1;
            }
        }
        std::sort(times.begin(), times.end());
        std::cout << count << " " << times[times.size() / 2] << "\n";
    }
    return 0;
}
