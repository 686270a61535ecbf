// encode() and encodeBound(): choose the block type the reference encoder would, and fall back to a
// raw block whenever compression does not make the stream smaller.

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/bytes.hpp"
#include "common/format.hpp"
#include "encode/lzfse_encoder.hpp"
#include "encode/lzvn_encoder.hpp"
#include "velmo/lzfse/encode.hpp"

namespace velmo::lzfse {

namespace {

// Below this, a raw block; below the LZVN threshold, one LZVN block; above, LZFSE blocks.
constexpr std::size_t minCompressedInput = 8;
constexpr std::size_t lzvnThreshold = 4096;

std::size_t rawStreamSize(std::size_t srcSize) noexcept {
    return format::rawHeaderSize + srcSize + format::endOfStreamBlockSize;
}

std::size_t writeRawStream(std::span<const std::uint8_t> src, std::uint8_t* out) noexcept {
    store32(out, format::rawMagic);
    store32(out + 4, static_cast<std::uint32_t>(src.size()));
    if (!src.empty()) std::memcpy(out + format::rawHeaderSize, src.data(), src.size());
    store32(out + format::rawHeaderSize + src.size(), format::endOfStreamMagic);
    return rawStreamSize(src.size());
}

// The LZVN stream of src if it is smaller than `limit`, else 0.
std::size_t writeLzvnStream(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst, std::size_t limit) {
    std::vector<std::uint8_t> payload(lzvnPayloadBound(src.size()));
    const std::size_t payloadBytes = encodeLzvnPayload(src, payload.data());
    const std::size_t size = format::lzvnHeaderSize + payloadBytes + format::endOfStreamBlockSize;
    if (size >= limit || size > dst.size()) return 0;
    store32(dst.data(), format::lzvnMagic);
    store32(dst.data() + 4, static_cast<std::uint32_t>(src.size()));
    store32(dst.data() + 8, static_cast<std::uint32_t>(payloadBytes));
    std::memcpy(dst.data() + format::lzvnHeaderSize, payload.data(), payloadBytes);
    store32(dst.data() + format::lzvnHeaderSize + payloadBytes, format::endOfStreamMagic);
    return size;
}

// The compressed stream of src (at least minCompressedInput bytes) if it is smaller than `limit`
// and fits dst, else 0.
std::size_t writeCompressedStream(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst, std::size_t limit) {
    if (src.size() < lzvnThreshold) return writeLzvnStream(src, dst, limit);
    const Result<std::size_t> size = encodeLzfseBlocks(src, dst.first(std::min(dst.size(), limit - 1)));
    return size ? *size : 0;
}

} // namespace

std::size_t encodeBound(std::size_t srcSize) noexcept { return rawStreamSize(srcSize); }

Result<std::size_t> encode(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) noexcept {
    if (src.size() > maxEncodeInput) return Error::inputTooLarge;
    const std::size_t raw = rawStreamSize(src.size());
    try {
        if (src.size() >= minCompressedInput)
            if (const std::size_t size = writeCompressedStream(src, dst, raw)) return size;
    } catch (const std::bad_alloc&) {
        return Error::outOfMemory;
    }
    if (raw > dst.size()) return Error::destinationTooSmall;
    return writeRawStream(src, dst.data());
}

Result<std::vector<std::uint8_t>> encodeAll(std::span<const std::uint8_t> src) noexcept {
    if (src.size() > maxEncodeInput) return Error::inputTooLarge;
    try {
        std::vector<std::uint8_t> stream(encodeBound(src.size()));
        const Result<std::size_t> size = encode(src, stream);
        if (!size) return size.error();
        stream.resize(*size);
        return stream;
    } catch (const std::bad_alloc&) {
        return Error::outOfMemory;
    }
}

} // namespace velmo::lzfse
