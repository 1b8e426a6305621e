// Writes the catalogue benchmark's machine (tests/catalogue/scan_fixture.h) into a folder, for the
// benchmarks that run whole programs on it: FOLDER/registry holds the hives, FOLDER/apps the programs.
// Usage: bench_catalogue_fixture FOLDER COUNT   (prints how many records the scan finds)
#include "../tests/catalogue/scan_fixture.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: bench_catalogue_fixture FOLDER COUNT\n";
        return 2;
    }
    auto found = vantrel::fixture::write_scan_fixture(argv[1], std::stoi(argv[2]));
    if (!found) {
        std::cerr << "bench_catalogue_fixture: the hives could not be written\n";
        return 1;
    }
    std::cout << *found << "\n";
    return 0;
}
