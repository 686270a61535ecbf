// A small program that runs one group of the desktop services for the pytest suites and reports
// what they do, line by line.
#include <cstdio>
#include <cstring>

#include "probes/probe_modes.hpp"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "system") == 0) return velmo::probe::runSystem(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "copy") == 0) return velmo::probe::runCopy(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "alert") == 0) return velmo::probe::runAlert(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "tray") == 0) return velmo::probe::runTray(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "idle") == 0) return velmo::probe::runIdle(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "output-power") == 0) return velmo::probe::runOutputPower(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "application") == 0) return velmo::probe::runApplication(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: %s system|copy|alert|tray|idle|output-power|application ...\n", argv[0]);
    return 2;
}
