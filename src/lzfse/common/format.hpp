/*
 * Fixes the block magics, header sizes, per-block limits and symbol tables of the codec at compile
 * time. An L, M or D value is its symbol's base value plus the number held in that symbol's extra
 * bits, so the base and extra-bit tables work only as matching pairs. The assertions at the end
 * tie the last symbol of each pair to the largest value.
 */
#pragma once

// Constants of the LZFSE stream format shared by the encoder and the decoder.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmo::lzfse::format {

// Block magics, read as little-endian 32-bit words ("bvx" plus a type byte).
inline constexpr std::uint32_t endOfStreamMagic = 0x24787662; // bvx$
inline constexpr std::uint32_t rawMagic = 0x2d787662;         // bvx-
inline constexpr std::uint32_t lzvnMagic = 0x6e787662;        // bvxn
inline constexpr std::uint32_t lzfseV1Magic = 0x31787662;     // bvx1
inline constexpr std::uint32_t lzfseV2Magic = 0x32787662;     // bvx2

inline constexpr std::size_t endOfStreamBlockSize = 4;
inline constexpr std::size_t rawHeaderSize = 8;
inline constexpr std::size_t lzvnHeaderSize = 12;
// The frequency tables start at offset 50 and take 360 * 2 = 720 bytes, so they end at 770;
// readV1Header() does not read the last two bytes.
inline constexpr std::size_t v1HeaderSize = 772;
inline constexpr std::size_t v2FixedHeaderSize = 32;

// Per-block limits of an LZFSE block.
inline constexpr std::uint32_t maxLiteralsPerBlock = 40000;
inline constexpr std::uint32_t maxMatchesPerBlock = 10000;

// Alphabet sizes and state counts of the four FSE streams.
inline constexpr std::size_t literalSymbols = 256;
inline constexpr std::size_t lSymbols = 20;
inline constexpr std::size_t mSymbols = 20;
inline constexpr std::size_t dSymbols = 64;
inline constexpr std::uint32_t literalStates = 1024;
inline constexpr std::uint32_t lStates = 64;
inline constexpr std::uint32_t mStates = 64;
inline constexpr std::uint32_t dStates = 256;
inline constexpr std::size_t frequencyCount = lSymbols + mSymbols + dSymbols + literalSymbols;

inline constexpr std::uint32_t maxLValue = 315;
inline constexpr std::uint32_t maxMValue = 2359;
inline constexpr std::uint32_t maxDValue = 262139;

// Extra bits and base values of the L, M and D symbols.
inline constexpr std::array<std::uint8_t, lSymbols> lExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
// Each symbol starts where the one before it ends: symbol 18 has base 28 and 5 extra bits, so it
// covers 28..59 and symbol 19 starts at 60.
inline constexpr std::array<std::uint32_t, lSymbols> lBaseValue{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                                10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
inline constexpr std::array<std::uint8_t, mSymbols> mExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 3, 5, 8, 11};
inline constexpr std::array<std::uint32_t, mSymbols> mBaseValue{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                                10, 11, 12, 13, 14, 15, 16, 24, 56, 312};

// Four symbols in a row share one extra-bit count: symbols 0..3 have 0 bits, 4..7 have 1, and
// 60..63 have 15.
constexpr std::array<std::uint8_t, dSymbols> makeDExtraBits() {
    std::array<std::uint8_t, dSymbols> bits{};
    for (std::size_t s = 0; s < dSymbols; ++s) bits[s] = static_cast<std::uint8_t>(s >> 2);
    return bits;
}
inline constexpr std::array<std::uint8_t, dSymbols> dExtraBits = makeDExtraBits();

constexpr std::array<std::uint32_t, dSymbols> makeDBaseValue() {
    std::array<std::uint32_t, dSymbols> base{0, 1, 2, 3};
    // Symbol 4 covers 4 and 5 with its one extra bit, so symbol 5 gets base 4 + 2 = 6.
    for (std::size_t s = 4; s < dSymbols; ++s) base[s] = base[s - 1] + (std::uint32_t{1} << dExtraBits[s - 1]);
    return base;
}
inline constexpr std::array<std::uint32_t, dSymbols> dBaseValue = makeDBaseValue();

// For L this is 60 + 256 - 1 = 315.
static_assert(lBaseValue[lSymbols - 1] + (1u << lExtraBits[lSymbols - 1]) - 1 == maxLValue);
static_assert(mBaseValue[mSymbols - 1] + (1u << mExtraBits[mSymbols - 1]) - 1 == maxMValue);
static_assert(dBaseValue[dSymbols - 1] + (1u << dExtraBits[dSymbols - 1]) - 1 == maxDValue);

} // namespace velmo::lzfse::format
