#pragma once

// Turning a scene folder into a folder of pack files, and checking that one matches the other.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::pack {

struct PackSummary {
    std::size_t packed = 0;
    std::size_t upToDate = 0;
    std::size_t removed = 0;
};

// Brings `outDir` (created if missing) in line with `sceneDir`: packs each scene file whose pack is
// missing or older than the file, and removes .pack files that belong to no scene file. Writes
// "ASSET PATH -> NAME" for each file packed and "removed NAME" for each pack removed to `report`.
// Throws PackError (or std::filesystem::filesystem_error) on the first fault.
PackSummary packScene(const std::filesystem::path& sceneDir, const std::filesystem::path& outDir, std::ostream& report);

// What keeps `outDir` from holding exactly the packs of `sceneDir`: a pack missing, not decoding
// to its file's bytes, or belonging to no scene file. Empty when all is well.
std::vector<std::string> checkPacks(const std::filesystem::path& sceneDir, const std::filesystem::path& outDir);

} // namespace velmo::pack
