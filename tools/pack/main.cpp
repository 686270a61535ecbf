// velmo-pack: packs a scene folder into pack files, or checks an earlier packing.

#include <exception>
#include <iostream>
#include <string_view>

#include "packer.hpp"

namespace {

constexpr const char* usage = "usage: velmo-pack [--check] SCENE_DIR OUT_DIR\n"
                              "Packs every file below SCENE_DIR into OUT_DIR (only what changed), or with\n"
                              "--check verifies that OUT_DIR holds exactly the packs of SCENE_DIR.\n";

int pack(const char* sceneDir, const char* outDir) {
    const velmo::pack::PackSummary summary = velmo::pack::packScene(sceneDir, outDir, std::cout);
    std::cout << "velmo-pack: " << summary.packed << " packed, " << summary.upToDate << " up to date, "
              << summary.removed << " removed\n";
    return 0;
}

// Mismatches go to standard error and give exit status 1, so a script can rely on the status
// alone.
int check(const char* sceneDir, const char* outDir) {
    const std::vector<std::string> problems = velmo::pack::checkPacks(sceneDir, outDir);
    for (const std::string& problem : problems) std::cerr << "velmo-pack: " << problem << '\n';
    if (!problems.empty()) {
        std::cerr << "velmo-pack: " << outDir << " does not match " << sceneDir << '\n';
        return 1;
    }
    std::cout << "velmo-pack: " << outDir << " matches " << sceneDir << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // argc is tested first, so argv[1] is read only when it exists.
    const bool checking = argc == 4 && std::string_view(argv[1]) == "--check";
    if (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
        std::cout << usage;
        return 0;
    }
    // A leading dash is refused so that "velmo-pack --check scene", which also has argc 3, is not
    // taken as packing a folder named "--check".
    if (!checking && (argc != 3 || std::string_view(argv[1]).starts_with('-'))) {
        std::cerr << usage;
        return 1;
    }
    try {
        // With --check the folders sit one place further along in argv.
        return checking ? check(argv[2], argv[3]) : pack(argv[1], argv[2]);
    } catch (const std::exception& error) {
        // PackError and filesystem_error both derive from std::exception, so either ends here as
        // one message and status 1.
        std::cerr << "velmo-pack: " << error.what() << '\n';
        return 1;
    }
}
