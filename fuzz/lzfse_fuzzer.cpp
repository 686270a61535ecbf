// Fuzzes the LZFSE decoder with arbitrary streams, and the encoder with arbitrary data.
//
// Decoding must never touch memory outside its buffers (the sanitizers watch), decode() and
// decodeAll() must agree, a stream that decodes must decode to the size decodedSize() gives, and
// whatever the input, encoding it and decoding the result must give it back.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "velmo/lzfse.hpp"

namespace {

using velmo::lzfse::Error;

// Enough for any honest small stream; keeps dense zip-bomb-like inputs from exhausting memory.
constexpr std::size_t outputLimit = std::size_t{16} << 20;

void require(bool condition) {
    if (!condition) std::abort();
}

void checkDecoders(std::span<const std::uint8_t> stream) {
    const auto all = velmo::lzfse::decodeAll(stream, outputLimit);
    const auto declared = velmo::lzfse::decodedSize(stream);
    if (all) {
        require(declared && *declared == all->size());
        // Exactly sized: the end of the buffer is where overruns would show.
        std::vector<std::uint8_t> out(all->size());
        const auto size = velmo::lzfse::decode(stream, out);
        require(size && *size == out.size() && out == *all);
        return;
    }
    std::vector<std::uint8_t> out(1 << 16);
    const auto size = velmo::lzfse::decode(stream, out);
    require(!size);
    require(size.error() == all.error() || size.error() == Error::destinationTooSmall ||
            all.error() == Error::outputLimitExceeded);
}

void checkRoundTrip(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> stream(velmo::lzfse::encodeBound(data.size()));
    const auto size = velmo::lzfse::encode(data, stream);
    require(size.ok() && *size <= stream.size());
    const auto back = velmo::lzfse::decodeAll(std::span(stream).first(*size));
    require(back && back->size() == data.size() && std::equal(data.begin(), data.end(), back->begin()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    checkDecoders(input);
    checkRoundTrip(input);
    return 0;
}
