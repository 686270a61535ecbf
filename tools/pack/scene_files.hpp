#pragma once

// Finding the files of a scene folder that become pack files.

#include <filesystem>
#include <string>
#include <vector>

#include "pack_error.hpp"

namespace velmo::pack {

struct SceneFile {
    std::string assetPath;        // relative to the scene folder, "/"-separated, bytes as on disk
    std::filesystem::path source; // the file to read (through any symbolic link)
};

// Every regular file below `sceneDir`, sorted by asset path. Skips names starting with "." and
// folders named node_modules; follows symbolic links that stay inside the scene folder. Throws
// PackError for a link that leaves the scene folder, a broken link, a link loop or anything that
// is neither a file nor a folder.
std::vector<SceneFile> listSceneFiles(const std::filesystem::path& sceneDir);

} // namespace velmo::pack
