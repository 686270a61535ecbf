#pragma once

// FSE (tANS) decoding tables. A symbol with frequency f owns f consecutive states; each state names
// its symbol, how many bits to read and the base that those bits are added to for the next state.

#include <array>
#include <cstdint>
#include <span>

#include "common/format.hpp"
#include "decode/backward_bit_reader.hpp"

namespace velmo::lzfse {

struct LiteralDecodeEntry {
    std::uint8_t stateBits;
    std::uint8_t symbol;
    std::uint16_t nextBase;
};

// L, M and D states decode a value: the symbol's base value plus extra bits read together with the
// state bits (state bits first in reading order).
struct ValueDecodeEntry {
    std::uint8_t totalBits; // state bits + extra bits
    std::uint8_t extraBits;
    std::uint16_t nextBase;
    std::uint32_t valueBase;
};

using LiteralDecodeTable = std::array<LiteralDecodeEntry, format::literalStates>;

// Both builders expect frequencies that sum to exactly the table size.
void buildLiteralDecodeTable(std::span<const std::uint16_t> frequencies, LiteralDecodeTable& table) noexcept;
void buildValueDecodeTable(std::span<const std::uint16_t> frequencies, std::span<const std::uint8_t> extraBits,
                           std::span<const std::uint32_t> baseValues, std::span<ValueDecodeEntry> table) noexcept;

inline std::uint8_t decodeLiteral(const LiteralDecodeTable& table, std::uint32_t& state,
                                  BackwardBitReader& bits) noexcept {
    const LiteralDecodeEntry e = table[state];
    state = e.nextBase + static_cast<std::uint32_t>(bits.read(e.stateBits));
    return e.symbol;
}

inline std::uint32_t decodeValue(const ValueDecodeEntry* table, std::uint32_t& state,
                                 BackwardBitReader& bits) noexcept {
    const ValueDecodeEntry e = table[state];
    const auto x = static_cast<std::uint32_t>(bits.read(e.totalBits));
    state = e.nextBase + (x >> e.extraBits);
    return e.valueBase + (x & ((1u << e.extraBits) - 1));
}

} // namespace velmo::lzfse
