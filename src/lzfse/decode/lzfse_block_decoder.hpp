#pragma once

// Decodes the payload of an LZFSE (bvx1/bvx2) block: first every literal of the block from the
// literal stream, then the L/M/D triples that interleave literal runs with matches.

#include <cstdint>
#include <span>

#include "common/lzfse_block_header.hpp"
#include "common/status.hpp"
#include "decode/output_window.hpp"

namespace velmo::lzfse {

// `payload` is the literal payload followed by the L/M/D payload, as the header sizes them. Writes
// exactly header.rawBytes bytes at out.pos (which must have that much room) and advances it.
Status decodeLzfseBlock(const LzfseBlockHeader& header, std::span<const std::uint8_t> payload,
                        OutputWindow& out) noexcept;

} // namespace velmo::lzfse
