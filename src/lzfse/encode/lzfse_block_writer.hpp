#pragma once

// Writes one LZFSE block (bvx2) from the literals and L/M/D triples the match finder gathered.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/format.hpp"
#include "common/lzfse_block_header.hpp"

namespace velmo::lzfse {

struct BlockContent {
    std::array<std::uint8_t, format::maxLiteralsPerBlock> literals;
    std::array<std::uint32_t, format::maxMatchesPerBlock> l;
    std::array<std::uint32_t, format::maxMatchesPerBlock> m;
    std::array<std::uint32_t, format::maxMatchesPerBlock> d;
    std::uint32_t literalCount = 0; // the match finder stops 16 short of the limit: room to pad
    std::uint32_t matchCount = 0;
};

// The most bytes a block can take: the header, 10 bits per literal, 54 bits per triple plus the
// 8 leading zero bytes, each payload's last partial byte, and 8 bytes of writing slack.
inline constexpr std::size_t maxLzfseBlockBytes =
    maxV2HeaderBytes + format::maxLiteralsPerBlock * 10 / 8 + 1 + 8 + format::maxMatchesPerBlock * 54 / 8 + 1 + 8;

// Writes the block to `out` (maxLzfseBlockBytes of room) and returns its size. Pads the literals
// and rewrites repeated distances in `content`, which is spent afterwards.
std::size_t writeLzfseBlock(BlockContent& content, std::uint8_t* out) noexcept;

} // namespace velmo::lzfse
