/*
 * Encodes one block of literals and triples behind a v2 header. Distances are first rewritten as
 * repeats, then values become symbols and are counted, and the resulting frequencies give both the
 * encoding tables and the header size. That size fixes where the payloads go, yet the header is
 * written last because encoding them yields the states, bit counts and sizes it stores. The
 * caller's BlockContent is changed on the way: literals are padded and repeated distances become
 * 0.
 */
#include "encode/lzfse_block_writer.hpp"

#include <bit>
#include <cstring>

#include "encode/forward_bit_writer.hpp"
#include "encode/fse_encoder.hpp"

namespace velmo::lzfse {

namespace {

// The symbol of a value: the last one whose base value is not above it.
template <std::size_t N>
constexpr std::uint32_t symbolOf(const std::array<std::uint32_t, N>& baseValues, std::uint32_t value) noexcept {
    // Base values must ascend, and anything below the second one maps to symbol 0.
    std::uint32_t s = 0;
    while (s + 1 < N && baseValues[s + 1] <= value) ++s;
    return s;
}

// D symbols come in fours per number of extra bits e, starting at 4 * (2^e - 1).
std::uint32_t dSymbolOf(std::uint32_t d) noexcept {
    // d = 13 gives d + 4 = 17, so e = 2 and the symbol is 8 + 4 - 4 = 8, the first of the four
    // with two extra bits.
    const auto e = static_cast<std::uint32_t>(std::bit_width(d + 4) - 3);
    return 4 * e + ((d + 4) >> e) - 4;
}

// L and M values are small enough to index directly, so the search runs at compile time and
// encoding needs one lookup per value. The result is indexed by value, up to and including the
// maximum.
template <std::size_t Values, std::size_t Symbols>
constexpr std::array<std::uint8_t, Values> makeSymbolTable(const std::array<std::uint32_t, Symbols>& base) {
    std::array<std::uint8_t, Values> table{};
    for (std::uint32_t v = 0; v < Values; ++v) table[v] = static_cast<std::uint8_t>(symbolOf(base, v));
    return table;
}

constexpr auto lSymbolOf = makeSymbolTable<format::maxLValue + 1>(format::lBaseValue);
constexpr auto mSymbolOf = makeSymbolTable<format::maxMValue + 1>(format::mBaseValue);

// Symbols found while counting, kept for encodeTriples. Only the first matchCount entries are set.
struct Symbols {
    std::array<std::uint8_t, format::maxMatchesPerBlock> l, m, d;
};

struct EncodeTables {
    std::array<FseEncodeEntry, format::lSymbols> l;
    std::array<FseEncodeEntry, format::mSymbols> m;
    std::array<FseEncodeEntry, format::dSymbols> d;
    std::array<FseEncodeEntry, format::literalSymbols> literal;
};

// Replaces each distance equal to the one before it (in this block) by 0, "repeat".
void markRepeatedDistances(BlockContent& c) noexcept {
    // Real distances are nonzero, so the first one is never marked. `previous` survives a repeat:
    // 50, 50, 50, 7 becomes 50, 0, 0, 7, which runTriples undoes with the same rule.
    std::uint32_t previous = 0;
    for (std::uint32_t i = 0; i < c.matchCount; ++i) {
        if (c.d[i] == previous) c.d[i] = 0;
        else previous = c.d[i];
    }
}

// Has to run after markRepeatedDistances, so that the repeats are counted as the symbol of 0 they
// are encoded with.
void countSymbols(const BlockContent& c, Symbols& symbols, FrequencyTables& frequencies) noexcept {
    std::array<std::uint32_t, format::lSymbols> lCounts{};
    std::array<std::uint32_t, format::mSymbols> mCounts{};
    std::array<std::uint32_t, format::dSymbols> dCounts{};
    std::array<std::uint32_t, format::literalSymbols> literalCounts{};
    for (std::uint32_t i = 0; i < c.matchCount; ++i) {
        ++lCounts[symbols.l[i] = lSymbolOf[c.l[i]]];
        ++mCounts[symbols.m[i] = mSymbolOf[c.m[i]]];
        ++dCounts[symbols.d[i] = static_cast<std::uint8_t>(dSymbolOf(c.d[i]))];
    }
    for (std::uint32_t i = 0; i < c.literalCount; ++i) ++literalCounts[c.literals[i]];
    normalizeCounts(lCounts, format::lStates, frequencies.l);
    normalizeCounts(mCounts, format::mStates, frequencies.m);
    normalizeCounts(dCounts, format::dStates, frequencies.d);
    normalizeCounts(literalCounts, format::literalStates, frequencies.literal);
}

void buildTables(const FrequencyTables& f, EncodeTables& t) noexcept {
    buildEncodeTable(f.l, format::lStates, t.l);
    buildEncodeTable(f.m, format::mStates, t.m);
    buildEncodeTable(f.d, format::dStates, t.d);
    buildEncodeTable(f.literal, format::literalStates, t.literal);
}

// Literals go in backwards, four interleaved states, so that the decoder gets them first to last.
std::size_t encodeLiterals(const BlockContent& c, const EncodeTables& t, LzfseBlockHeader& h,
                           std::uint8_t* out) noexcept {
    ForwardBitWriter bits(out);
    std::array<std::uint32_t, 4> states{};
    // The literal count must be a multiple of four, or the unsigned subtraction would wrap below
    // zero; writeLzfseBlock pads it first.
    for (std::uint32_t i = c.literalCount; i > 0;) {
        i -= 4;
        for (int k = 3; k >= 0; --k) encodeSymbol(t.literal[c.literals[i + k]], format::literalStates, states[k], bits);
        bits.flush();
    }
    // The states reached last are where the decoder starts, since it walks the stream in the
    // opposite direction.
    for (std::size_t k = 0; k < 4; ++k) h.literalStates[k] = static_cast<std::uint16_t>(states[k]);
    return bits.finish(h.literalBits);
}

// Triples go in last to first; within one, D then M then L, each as extra bits then state bits.
std::size_t encodeTriples(const BlockContent& c, const Symbols& s, const EncodeTables& t, LzfseBlockHeader& h,
                          std::uint8_t* out) noexcept {
    std::memset(out, 0, 8); // the decoder's start-up load needs 8 bytes; these are never read
    ForwardBitWriter bits(out + 8);
    std::uint32_t l = 0, m = 0, d = 0;
    for (std::uint32_t i = c.matchCount; i-- > 0;) {
        // Extra bits go in below the state bits because decodeValue reads both as one number: it
        // shifts the extra bits out to get the state bits and masks them to get the value.
        bits.append(c.d[i] - format::dBaseValue[s.d[i]], format::dExtraBits[s.d[i]]);
        encodeSymbol(t.d[s.d[i]], format::dStates, d, bits);
        bits.append(c.m[i] - format::mBaseValue[s.m[i]], format::mExtraBits[s.m[i]]);
        encodeSymbol(t.m[s.m[i]], format::mStates, m, bits);
        bits.append(c.l[i] - format::lBaseValue[s.l[i]], format::lExtraBits[s.l[i]]);
        encodeSymbol(t.l[s.l[i]], format::lStates, l, bits);
        // A triple takes at most 54 bits, which fit the 64-bit accumulator together with the up to
        // 7 bits a flush leaves behind.
        bits.flush();
    }
    h.lState = static_cast<std::uint16_t>(l);
    h.mState = static_cast<std::uint16_t>(m);
    h.dState = static_cast<std::uint16_t>(d);
    // The payload size includes the 8 leading zero bytes.
    return 8 + bits.finish(h.lmdBits);
}

} // namespace

// c.literals needs room for up to three padding bytes, and `out` needs 8 bytes beyond the finished
// block because the bit writer stores whole 64-bit words.
std::size_t writeLzfseBlock(BlockContent& c, std::uint8_t* out) noexcept {
    while (c.literalCount % 4 != 0) c.literals[c.literalCount++] = 0;
    markRepeatedDistances(c);

    LzfseBlockHeader h;
    Symbols symbols;
    countSymbols(c, symbols, h.frequencies);
    EncodeTables tables;
    buildTables(h.frequencies, tables);

    const std::size_t headerBytes = format::v2FixedHeaderSize + compactFrequencyBytes(h.frequencies);
    h.literalCount = c.literalCount;
    h.matchCount = c.matchCount;
    // Literals are encoded first, as their payload size determines where the triples start.
    h.literalPayloadBytes = static_cast<std::uint32_t>(encodeLiterals(c, tables, h, out + headerBytes));
    h.lmdPayloadBytes =
        static_cast<std::uint32_t>(encodeTriples(c, symbols, tables, h, out + headerBytes + h.literalPayloadBytes));
    // Summed from the triples, so the padding literals, which no run covers, do not count as
    // output.
    h.rawBytes = 0;
    for (std::uint32_t i = 0; i < c.matchCount; ++i) h.rawBytes += c.l[i] + c.m[i];
    writeV2Header(h, out);
    return headerBytes + h.literalPayloadBytes + h.lmdPayloadBytes;
}

} // namespace velmo::lzfse
