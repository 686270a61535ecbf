#pragma once

// FSE (tANS) encoding: histogram normalisation and the per-symbol encoding step that the decoding
// tables of fse_decoder.hpp undo.

#include <cstdint>
#include <span>

#include "encode/forward_bit_writer.hpp"

namespace velmo::lzfse {

// Scales `counts` to frequencies summing to `states` (a power of two); every symbol that occurs gets
// at least 1. With no counts at all, symbol 0 gets every state.
void normalizeCounts(std::span<const std::uint32_t> counts, std::uint32_t states,
                     std::span<std::uint16_t> frequencies) noexcept;

struct FseEncodeEntry {
    std::uint16_t threshold; // next states from x + N >= threshold take `k` bits, others k - 1
    std::uint8_t k;
    std::int32_t delta; // first state of the symbol minus its frequency
};

// One entry per symbol of a table whose frequencies sum to `states`.
void buildEncodeTable(std::span<const std::uint16_t> frequencies, std::uint32_t states,
                      std::span<FseEncodeEntry> table) noexcept;

// Encodes one symbol: writes the low bits of the state and moves to the state that decodes it.
// At most k (<= log2 states) bits.
inline void encodeSymbol(const FseEncodeEntry& e, std::uint32_t states, std::uint32_t& state,
                         ForwardBitWriter& bits) noexcept {
    const std::uint32_t y = state + states;
    const unsigned nbits = e.k - (y < e.threshold ? 1u : 0u);
    bits.append(y & ((1u << nbits) - 1), nbits);
    state = static_cast<std::uint32_t>(e.delta + static_cast<std::int32_t>(y >> nbits));
}

} // namespace velmo::lzfse
