// make_samples FOLDER: writes the sample catalogue into FOLDER (the repository's samples/).
#include "sample_catalogue.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_samples FOLDER\n";
        return 2;
    }
    vantrel::fixture::write_sample_catalogue(argv[1]);
}
