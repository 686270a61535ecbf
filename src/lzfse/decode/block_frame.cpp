/*
 * Finds where each block ends and how much output it declares, from the header alone.
 * readBlockFrame() picks the header layout by the magic, makes sure the header is complete and
 * hands the sizes to frame(), which cuts out the payload. declaredOutputSize() repeats this from
 * block to block until the end-of-stream block.
 */
#include "decode/block_frame.hpp"

#include "common/bytes.hpp"
#include "common/format.hpp"

namespace velmo::lzfse {

namespace {

// No LZVN opcode produces more than 271 bytes from 2 payload bytes.
constexpr std::uint64_t lzvnMostOutputPerByte = 136;

Result<BlockFrame> frame(std::span<const std::uint8_t> rest, BlockType type, std::uint32_t rawBytes,
                         std::size_t headerBytes, std::uint64_t payloadBytes) {
    // Callers have already checked that `rest` holds the header, so the subtraction cannot wrap.
    if (payloadBytes > rest.size() - headerBytes) return Error::truncated;
    BlockFrame f;
    f.type = type;
    f.rawBytes = rawBytes;
    f.payload = rest.subspan(headerBytes, static_cast<std::size_t>(payloadBytes));
    f.size = headerBytes + f.payload.size();
    return f;
}

Result<BlockFrame> lzfseFrame(std::span<const std::uint8_t> rest, std::uint32_t magic, HeaderPart part) {
    LzfseBlockHeader header;
    const Status status =
        magic == format::lzfseV1Magic ? readV1Header(rest, header, part) : readV2Header(rest, header, part);
    if (status) return *status;
    // The two payload sizes are added in 64 bits, since the v1 form stores each as a full 32-bit
    // number.
    Result<BlockFrame> f = frame(rest, BlockType::lzfse, header.rawBytes, header.headerBytes,
                                 std::uint64_t{header.literalPayloadBytes} + header.lmdPayloadBytes);
    if (f) f.value().lzfse = header;
    return f;
}

} // namespace

Result<BlockFrame> readBlockFrame(std::span<const std::uint8_t> rest, HeaderPart part) noexcept {
    if (rest.size() < 4) return Error::truncated;
    const std::uint32_t magic = load32(rest.data());
    switch (magic) {
    case format::endOfStreamMagic:
        return frame(rest, BlockType::endOfStream, 0, format::endOfStreamBlockSize, 0);
    case format::rawMagic: {
        if (rest.size() < format::rawHeaderSize) return Error::truncated;
        const std::uint32_t bytes = load32(rest.data() + 4);
        // A raw block's payload is its output, so one number serves as both sizes.
        return frame(rest, BlockType::raw, bytes, format::rawHeaderSize, bytes);
    }
    case format::lzvnMagic: {
        if (rest.size() < format::lzvnHeaderSize) return Error::truncated;
        const std::uint32_t rawBytes = load32(rest.data() + 4);
        const std::uint32_t payloadBytes = load32(rest.data() + 8);
        // The product is formed in 64 bits and cannot wrap. Ten payload bytes allow at most 1360
        // bytes of output.
        if (rawBytes > payloadBytes * lzvnMostOutputPerByte) return Error::invalidBlockHeader;
        return frame(rest, BlockType::lzvn, rawBytes, format::lzvnHeaderSize, payloadBytes);
    }
    case format::lzfseV1Magic:
    case format::lzfseV2Magic:
        return lzfseFrame(rest, magic, part);
    default:
        return Error::unknownBlockType;
    }
}

Result<std::uint64_t> declaredOutputSize(std::span<const std::uint8_t> stream) noexcept {
    std::uint64_t total = 0;
    for (;;) {
        // Every frame is at least 4 bytes long, so each round moves forward, and a stream that
        // runs out without an end-of-stream block ends in Error::truncated.
        const Result<BlockFrame> f = readBlockFrame(stream, HeaderPart::fields);
        if (!f) return f.error();
        // Bytes after this block are not looked at.
        if (f->type == BlockType::endOfStream) return total;
        total += f->rawBytes;
        stream = stream.subspan(f->size);
    }
}

} // namespace velmo::lzfse
