#pragma once

// The framing of a stream: where each block starts and ends and how much output it declares. Reading
// a frame checks the header; decoding the payload is left to the block decoders.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/lzfse_block_header.hpp"
#include "velmo/lzfse/common.hpp"

namespace velmo::lzfse {

enum class BlockType { endOfStream, raw, lzvn, lzfse };

struct BlockFrame {
    BlockType type = BlockType::endOfStream;
    std::uint32_t rawBytes = 0;            // output the block declares
    std::span<const std::uint8_t> payload; // everything after the header
    std::size_t size = 0;                  // the whole block, header included
    LzfseBlockHeader lzfse;                // for BlockType::lzfse only
};

// Reads the block at the start of `rest` (the stream from that block on); an LZFSE block's header
// only as far as `part` asks.
Result<BlockFrame> readBlockFrame(std::span<const std::uint8_t> rest,
                                  HeaderPart part = HeaderPart::withTables) noexcept;

// Walks every block up to the end-of-stream block and returns the sum of their declared sizes. LZFSE
// blocks' frequency tables are left for decoding: the walk reads only their fixed fields.
Result<std::uint64_t> declaredOutputSize(std::span<const std::uint8_t> stream) noexcept;

} // namespace velmo::lzfse
