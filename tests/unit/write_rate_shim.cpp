// Writes the rate shim the web view injects to the file named on the command line, for its test under node.
#include "surface/wallpaper_surface.hpp"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::ofstream output(argv[1], std::ios::binary | std::ios::trunc);
    output << velmo::rateShim;
    output.close();
    if (!output) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
