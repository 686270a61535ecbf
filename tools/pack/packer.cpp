/*
 * Keeps a folder of compressed packs in step with a scene folder, or reports where the two differ.
 * Both ways start from the same scene listing and derive each pack's name from the asset path, so
 * packing and checking agree on which file belongs to which pack. Packing writes the changed packs
 * first and then removes strays; checking changes nothing and gathers all mismatches.
 */
#include "packer.hpp"

#include <algorithm>
#include <ostream>
#include <set>

#include "assets/pack_name.hpp"
#include "file_io.hpp"
#include "scene_files.hpp"
#include "velmo/lzfse.hpp"

namespace velmo::pack {

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> compress(const SceneFile& file) {
    const std::vector<std::uint8_t> bytes = readFileBytes(file.source);
    auto stream = lzfse::encodeAll(bytes);
    if (!stream)
        throw PackError("cannot compress " + file.assetPath + ": " + std::string(lzfse::describe(stream.error())));
    return std::move(stream).value();
}

// A missing pack sets `error` and counts as out of date. Equal times count as up to date. A source
// whose time cannot be read throws instead, since that call takes no error code.
bool isUpToDate(const fs::path& source, const fs::path& pack) {
    std::error_code error;
    const fs::file_time_type packed = fs::last_write_time(pack, error);
    return !error && fs::last_write_time(source) <= packed;
}

std::string packNameOf(const SceneFile& file) {
    auto name = packFileName(file.assetPath);
    if (!name) throw PackError("cannot name the pack of " + file.assetPath + ": the digest failed");
    return std::move(name).value();
}

std::set<std::string> packNamesOf(const std::vector<SceneFile>& files) {
    std::set<std::string> names;
    for (const SceneFile& file : files) names.insert(packNameOf(file));
    return names;
}

// The .pack files in `outDir` that no scene file is named by.
std::vector<fs::path> strayPacks(const fs::path& outDir, const std::set<std::string>& expected) {
    std::vector<fs::path> stray;
    // Checking may be given a folder that does not exist. It then has no strays, and checkOne
    // reports each pack as missing.
    if (!fs::is_directory(outDir)) return stray;
    for (const fs::directory_entry& entry : fs::directory_iterator(outDir)) {
        const fs::path& path = entry.path();
        if (path.extension() == ".pack" && !expected.contains(path.filename().string())) stray.push_back(path);
    }
    // Directory iteration has no fixed order, so sorting keeps the reports the same from run to
    // run.
    std::sort(stray.begin(), stray.end());
    return stray;
}

// Returns an empty string when the pack matches, which is how checkPacks tells a match from a
// problem.
std::string checkOne(const SceneFile& file, const fs::path& pack) {
    const std::string what = file.assetPath + " -> " + pack.filename().string() + ": ";
    if (!fs::exists(pack)) return what + "pack file missing";
    const std::vector<std::uint8_t> original = readFileBytes(file.source);
    // The scene file's size caps the output, so decoding need not go on once the pack is known to
    // differ. For a 10-byte scene file, a pack holding 12 bytes ends in outputLimitExceeded, while
    // one holding 8 decodes and fails the comparison below.
    const lzfse::Result<std::vector<std::uint8_t>> unpacked = lzfse::decodeAll(readFileBytes(pack), original.size());
    if (!unpacked && unpacked.error() == lzfse::Error::outputLimitExceeded)
        return what + "unpacks to more bytes than the scene file has";
    if (!unpacked) return what + "not a valid LZFSE stream (" + std::string(lzfse::describe(unpacked.error())) + ")";
    if (*unpacked != original) return what + "unpacks to other bytes than the scene file";
    return {};
}

} // namespace

PackSummary packScene(const fs::path& sceneDir, const fs::path& outDir, std::ostream& report) {
    const std::vector<SceneFile> files = listSceneFiles(sceneDir);
    fs::create_directories(outDir);
    PackSummary summary;
    for (const SceneFile& file : files) {
        const std::string name = packNameOf(file);
        const fs::path pack = outDir / name;
        if (isUpToDate(file.source, pack)) {
            ++summary.upToDate;
            continue;
        }
        // Compression finishes before the write begins, so a file that cannot be read or
        // compressed leaves its old pack in place.
        writeFileAtomically(pack, compress(file));
        report << file.assetPath << " -> " << name << '\n';
        ++summary.packed;
    }
    // The list of strays is complete before the first removal, so the folder is not changed while
    // it is being iterated. A fault in the loop above throws before any stray is removed.
    for (const fs::path& stray : strayPacks(outDir, packNamesOf(files))) {
        fs::remove(stray);
        report << "removed " << stray.filename().string() << '\n';
        ++summary.removed;
    }
    return summary;
}

std::vector<std::string> checkPacks(const fs::path& sceneDir, const fs::path& outDir) {
    const std::vector<SceneFile> files = listSceneFiles(sceneDir);
    std::vector<std::string> problems;
    for (const SceneFile& file : files)
        if (std::string problem = checkOne(file, outDir / packNameOf(file)); !problem.empty())
            problems.push_back(std::move(problem));
    for (const fs::path& stray : strayPacks(outDir, packNamesOf(files)))
        problems.push_back(stray.filename().string() + ": belongs to no scene file");
    return problems;
}

} // namespace velmo::pack
