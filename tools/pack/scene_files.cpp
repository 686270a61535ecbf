/*
 * Walks a scene folder depth first and lists its files, sorted by asset path. Each entry is
 * resolved to its real path, which decides whether it is a file or a folder, while its asset path
 * is built from the names met on the way down. The first entry that breaks a rule ends the walk
 * with an exception.
 */
#include "scene_files.hpp"

#include <algorithm>

namespace velmo::pack {

namespace fs = std::filesystem;

namespace {

// Hidden files and folders, and installed web packages, are not part of what a scene serves.
bool isSkipped(const fs::path& name) {
    const std::string text = name.string();
    return text.starts_with('.') || text == "node_modules";
}

// Compares whole path components, not characters: with root /a/scene, the path /a/scene2/x stops
// at "scene" against "scene2" and is outside. The root itself counts as inside.
bool isInside(const fs::path& path, const fs::path& root) {
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

class Walker {
public:
    explicit Walker(const fs::path& sceneDir) {
        std::error_code error;
        // The root must be canonical because resolve compares canonical link targets with it.
        root_ = fs::canonical(sceneDir, error);
        if (error || !fs::is_directory(root_))
            throw PackError("scene folder " + sceneDir.string() + " is not a readable folder");
    }

    std::vector<SceneFile> run() {
        // The root is on the list from the start, so a link back to the scene folder itself is
        // caught as a loop.
        std::vector<fs::path> visiting{root_};
        walk(root_, "", visiting);
        std::sort(files_.begin(), files_.end(),
                  [](const SceneFile& a, const SceneFile& b) { return a.assetPath < b.assetPath; });
        // Moves the list out, so a Walker is good for one run.
        return std::move(files_);
    }

private:
    // `visiting` holds the real folders on the way down, to catch links that lead back up.
    void walk(const fs::path& dir, const std::string& prefix, std::vector<fs::path>& visiting) {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            // Skipping comes before resolving, so a broken link with a hidden name does not stop
            // the walk.
            if (isSkipped(entry.path().filename())) continue;
            const fs::path target = resolve(entry);
            const std::string assetPath = prefix + entry.path().filename().string();
            if (fs::is_directory(target)) {
                if (std::find(visiting.begin(), visiting.end(), target) != visiting.end())
                    throw PackError("symbolic link loop at " + assetPath);
                visiting.push_back(target);
                walk(target, assetPath + "/", visiting);
                // Only folders still being walked count as a loop. A link b to a sibling folder a
                // is allowed, and a file x is then listed as both a/x and b/x.
                visiting.pop_back();
            } else if (fs::is_regular_file(target)) {
                files_.push_back({assetPath, target});
            } else {
                throw PackError(assetPath + " is neither a file nor a folder");
            }
        }
    }

    // The real path of an entry; a symbolic link must lead to something inside the scene folder.
    fs::path resolve(const fs::directory_entry& entry) const {
        // `dir` is already a real path, so an entry that is not a link needs no further resolving.
        if (!entry.is_symlink()) return entry.path();
        std::error_code error;
        const fs::path target = fs::canonical(entry.path(), error);
        if (error) throw PackError("broken symbolic link " + entry.path().string());
        if (!isInside(target, root_))
            throw PackError("symbolic link " + entry.path().string() + " leads outside the scene folder, to " +
                            target.string());
        return target;
    }

    fs::path root_;
    std::vector<SceneFile> files_;
};

} // namespace

std::vector<SceneFile> listSceneFiles(const fs::path& sceneDir) { return Walker(sceneDir).run(); }

} // namespace velmo::pack
