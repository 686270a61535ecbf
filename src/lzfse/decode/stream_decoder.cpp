// decodedSize(), decode() and decodeAll(): walk the blocks of a stream and hand each to its decoder.

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "decode/block_frame.hpp"
#include "decode/lzfse_block_decoder.hpp"
#include "decode/lzvn_decoder.hpp"
#include "decode/output_window.hpp"
#include "velmo/lzfse/decode.hpp"

namespace velmo::lzfse {

namespace {

// decodeAll() allocates this many times the stream size before any block has decoded.
constexpr std::size_t eagerExpansion = 16;

Status decodeBlock(const BlockFrame& block, OutputWindow& out) noexcept {
    switch (block.type) {
    case BlockType::raw:
        if (!block.payload.empty()) std::memcpy(out.pos, block.payload.data(), block.payload.size());
        out.pos += block.payload.size();
        return success;
    case BlockType::lzvn:
        return decodeLzvnBlock(block.payload, block.rawBytes, out);
    case BlockType::lzfse:
        return decodeLzfseBlock(block.lzfse, block.payload, out);
    case BlockType::endOfStream:
        break;
    }
    return success;
}

// Decodes every block up to the end of the stream. Before each block, makeRoom(out, bytes) must
// leave room for `bytes` more output at out.pos (it may move the window) or fail.
template <typename MakeRoom>
Status decodeBlocks(std::span<const std::uint8_t> src, OutputWindow& out, MakeRoom makeRoom) {
    for (;;) {
        const Result<BlockFrame> block = readBlockFrame(src);
        if (!block) return block.error();
        if (block->type == BlockType::endOfStream) return success;
        if (const Status room = makeRoom(out, block->rawBytes)) return room;
        if (const Status decoded = decodeBlock(*block, out)) return decoded;
        src = src.subspan(block->size);
    }
}

} // namespace

Result<std::size_t> decodedSize(std::span<const std::uint8_t> src) noexcept {
    const Result<std::uint64_t> declared = declaredOutputSize(src);
    if (!declared) return declared.error();
    if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t))
        if (*declared > std::numeric_limits<std::size_t>::max()) return Error::outputLimitExceeded;
    return static_cast<std::size_t>(*declared);
}

Result<std::size_t> decode(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) noexcept {
    const Result<std::uint64_t> declared = declaredOutputSize(src);
    if (!declared) return declared.error();
    if (*declared > dst.size()) return Error::destinationTooSmall;
    OutputWindow out{dst.data(), dst.data(), dst.data() + dst.size()};
    const Status status = decodeBlocks(src, out, [](OutputWindow& window, std::size_t bytes) -> Status {
        if (bytes > window.room()) return Error::destinationTooSmall;
        return success;
    });
    if (status) return *status;
    return out.produced();
}

Result<std::vector<std::uint8_t>> decodeAll(std::span<const std::uint8_t> src, std::size_t maxOutput) noexcept {
    const Result<std::uint64_t> declared = declaredOutputSize(src);
    if (!declared) return declared.error();
    if (*declared > maxOutput) return Error::outputLimitExceeded;
    const auto total = static_cast<std::size_t>(*declared);
    // Up to what real data compresses from, the buffer is allocated in one go. Beyond that it grows
    // geometrically but only as blocks really decode, so a corrupt stream that declares a lot stops
    // before most of that is allocated. The extra bytes let the wide copies run to the end.
    const std::size_t eager = std::min(total, eagerExpansion * src.size());
    try {
        std::vector<std::uint8_t> buffer;
        OutputWindow out;
        const Status status = decodeBlocks(src, out, [&](OutputWindow& window, std::size_t bytes) -> Status {
            const std::size_t produced = window.produced();
            if (bytes + wideCopySlack <= window.room()) return success;
            const std::size_t wanted = std::max({produced + bytes, eager, std::min(total, 2 * produced)});
            buffer.resize(wanted + wideCopySlack);
            window = {buffer.data(), buffer.data() + produced, buffer.data() + buffer.size()};
            return success;
        });
        if (status) return *status;
        buffer.resize(out.produced());
        return buffer;
    } catch (const std::bad_alloc&) {
        return Error::outOfMemory;
    }
}

} // namespace velmo::lzfse
