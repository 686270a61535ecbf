// What one page load costs the scheme handler: every file of the default scene served through it,
// beside reading and unpacking the same pack files alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "assets/orvane_scheme_handler.hpp"
#include "assets/pack_name.hpp"
#include "velmo/lzfse.hpp"

namespace {

namespace fs = std::filesystem;
using velmo::platform::Bytes;

// Supplies real paths for the bundle and its resources and answers every other question with
// nothing, so the handler can be built without an installed application.
class ResourcesOnlyBundle final : public velmo::platform::Bundle {
public:
    fs::path bundlePath() const override { return VELMO_BUNDLE_DIR; }
    std::optional<std::string> bundleIdentifier() const override { return std::nullopt; }
    std::optional<std::string> name() const override { return std::nullopt; }
    std::optional<std::string> version() const override { return std::nullopt; }
    std::optional<fs::path> resourcePath() const override { return fs::path(VELMO_RESOURCES_DIR); }
    std::optional<velmo::platform::PropertyValue> objectForInfoDictionaryKey(std::string_view) const override {
        return std::nullopt;
    }
    std::optional<velmo::platform::Image> imageNamed(std::string_view) const override { return std::nullopt; }
};

// Keeps only the size of what it is given, as a web view would take the bytes and move on.
class CountingTask final : public velmo::platform::SchemeTask {
public:
    explicit CountingTask(const std::optional<velmo::platform::Url>& url) : url_(url) {}
    const std::optional<velmo::platform::Url>& requestUrl() const override { return url_; }
    // The body arrives by value and is released when this returns, so only its length outlives the
    // call.
    void respond(velmo::platform::HttpResponse response, Bytes body) override {
        status = response.statusCode();
        bytes = body.size();
    }
    // Differs from the 200 that ServeWholeScene asks for, so a failed task is reported like a
    // wrong status.
    void didFailWithError(const velmo::platform::Error&) override { status = -1; }
    int status = 0;
    std::size_t bytes = 0;

private:
    // A reference, not a copy: the URL must outlive the task. ServeWholeScene keeps its URLs in a
    // vector that is complete before the first task is made.
    const std::optional<velmo::platform::Url>& url_;
};

// Lists the unpacked scene, not the packs, so each regular file found needs a pack under the
// resources. Paths are relative with forward slashes: tessary/index.html below the scene folder
// gives "tessary/index.html", ready to be appended to a URL.
std::vector<std::string> sceneAssetPaths() {
    std::vector<std::string> paths;
    const fs::path scene = VELMO_SCENE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(scene))
        if (entry.is_regular_file()) paths.push_back(fs::relative(entry.path(), scene).generic_string());
    return paths;
}

// One iteration is a pass over all files. The URLs are parsed beforehand, so the timing starts at
// the handler. The status is read as soon as startURLSchemeTask() returns, which requires the
// handler to answer within that call.
void ServeWholeScene(benchmark::State& state) {
    const ResourcesOnlyBundle bundle;
    velmo::OrvaneSchemeHandler handler(bundle);
    std::vector<std::optional<velmo::platform::Url>> urls;
    for (const auto& path : sceneAssetPaths()) urls.push_back(velmo::platform::Url::parse("orvane://app/" + path));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& url : urls) {
            CountingTask task(url);
            handler.startURLSchemeTask(task);
            if (task.status != 200) state.SkipWithError(("not served: " + url->string()).c_str());
            bytes += task.bytes;
        }
    }
    // The count restarts with each pass and so holds the size of one: 3 iterations over 1,000
    // bytes are reported as 3,000.
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["files"] = double(urls.size());
}

// The decompression alone, from streams already in memory: the floor that serving is measured against.
void UnpackWholeScene(benchmark::State& state) {
    // All packs are read up front, which keeps file access out of the loop.
    std::vector<Bytes> streams;
    for (const auto& path : sceneAssetPaths()) {
        std::ifstream in(fs::path(VELMO_RESOURCES_DIR) / "orvanes" / velmo::packFileName(path).value(),
                         std::ios::binary);
        streams.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& stream : streams) {
            auto unpacked = velmo::lzfse::decodeAll(stream);
            if (!unpacked) state.SkipWithError("corrupt pack");
            // Counts unpacked bytes, not the size of the packs, so that the rate can be set beside
            // that of ServeWholeScene.
            bytes += unpacked.value().size();
            benchmark::DoNotOptimize(unpacked.value().data());
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

// The time shown is for a pass over the whole scene, not for one file.
BENCHMARK(ServeWholeScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnpackWholeScene)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
