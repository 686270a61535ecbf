#pragma once

// The LZFSE match finder: turns the input into L/M/D triples, block by block, and writes each block
// as it fills. It makes the reference encoder's choices, so its output matches the reference's.

#include <cstdint>
#include <span>

#include "velmo/lzfse/encode.hpp"

namespace velmo::lzfse {

// Writes src (at most maxEncodeInput bytes) as bvx2 blocks and the end-of-stream block to dst and
// returns the stream size; fails with destinationTooSmall as soon as the stream outgrows dst.
// Throws std::bad_alloc when its 0.7 MiB of working memory cannot be allocated.
Result<std::size_t> encodeLzfseBlocks(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst);

} // namespace velmo::lzfse
