// Throughput of the LZFSE codec on reference inputs, beside memcpy of the same bytes. Every figure
// is in bytes of uncompressed data per second. The encode runs also report the stream size against
// the reference encoder's (size_vs_reference, 1.0 = same size).

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velmo/lzfse.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file into memory before any benchmark is registered, so disk access is in none
// of the timings. A file that cannot be opened throws, and main does not catch it.
Bytes readVector(const std::string& name) {
    std::ifstream in(std::string(VELMO_LZFSE_TESTDATA) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test vector " + name);
    // The stream-buffer iterator hands over raw characters. A plain istream_iterator would skip
    // whitespace bytes and so shorten binary data.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Input {
    Bytes original;
    Bytes reference; // the reference encoder's stream
};

// The output buffer is made once, outside the timed loop, at exactly the original's size, so this
// run times decoding without allocating the output.
void decodeInto(benchmark::State& state, const Input& input) {
    Bytes out(input.original.size());
    for (auto _ : state) {
        const auto size = velmo::lzfse::decode(input.reference, out);
        if (!size) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.original.size()));
}

// Here the output is created anew in every iteration, so obtaining its memory counts towards the
// time, unlike in decodeInto.
void decodeAll(benchmark::State& state, const Input& input) {
    for (auto _ : state) {
        auto out = velmo::lzfse::decodeAll(input.reference);
        if (!out) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.original.size()));
}

void encode(benchmark::State& state, const Input& input) {
    // Sized for the codec's upper bound, since the length of the stream is not known until
    // encode() returns it.
    Bytes stream(velmo::lzfse::encodeBound(input.original.size()));
    std::size_t size = 0;
    for (auto _ : state) {
        const auto written = velmo::lzfse::encode(input.original, stream);
        if (!written) state.SkipWithError("encode failed");
        size = *written;
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.original.size()));
    state.counters["compressed_bytes"] = static_cast<double>(size);
    state.counters["reference_bytes"] = static_cast<double>(input.reference.size());
    // Below 1.0 the stream is smaller than the reference: 90 bytes against 100 gives 0.9.
    state.counters["size_vs_reference"] = static_cast<double>(size) / static_cast<double>(input.reference.size());
}

void copy(benchmark::State& state, const Input& input) {
    Bytes out(input.original.size());
    for (auto _ : state) {
        std::memcpy(out.data(), input.original.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.original.size()));
}

} // namespace

int main(int argc, char** argv) {
    static std::vector<std::pair<std::string, Input>> inputs;
    for (const char* name : {"js-300k", "floats-256k", "multiblock-1056k"})
        inputs.push_back({name, {readVector(std::string(name) + ".bin"), readVector(std::string(name) + ".lzfse")}});
    // Registered at run time because the names are built from the inputs: three inputs with four
    // runs each make twelve benchmarks, such as "decode/js-300k".
    for (const auto& [name, input] : inputs) {
        benchmark::RegisterBenchmark(("decode/" + name).c_str(), decodeInto, input);
        benchmark::RegisterBenchmark(("decodeAll/" + name).c_str(), decodeAll, input);
        benchmark::RegisterBenchmark(("encode/" + name).c_str(), encode, input);
        benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), copy, input);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize() has already taken out the flags it knows, so whatever is left is a mistyped or
    // foreign argument and ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
