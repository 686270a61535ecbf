// How long reading the settings file takes at start, for files of many keys: a person's file holds a
// handful, but a file that grew by a tool or by mistake must not keep Velmo from starting.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gtk/runtime/key_file_defaults.hpp"

namespace {

namespace fs = std::filesystem;

// A settings file of `keys` short lines, every tenth with a comment above it: 60,000 of them stay
// under the largest size a settings file may have.
fs::path writeSettingsFile(int keys) {
    const fs::path file =
        fs::temp_directory_path() / ("velmo-settings-bench-" + std::to_string(::getpid())) / "defaults.ini";
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[Settings]\n";
    for (int key = 0; key < keys; ++key) {
        if (key % 10 == 0) out << "# " << key << "\n";
        out << "k" << key << "=" << key % 2 << "\n";
    }
    return file;
}

void loadSettings(benchmark::State& state) {
    const fs::path file = writeSettingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        velmo::gtk::KeyFileDefaults defaults(file);
        if (defaults.loadProblem()) {
            state.SkipWithError(defaults.loadProblem()->c_str());
            break;
        }
        benchmark::DoNotOptimize(defaults.boolForKey("k0"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(file.parent_path());
}

BENCHMARK(loadSettings)->Arg(1'000)->Arg(10'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
