/*
 * Decodes a block in two passes. decodeLiterals expands the whole literal stream into a stack
 * buffer, then runTriples decodes triples of literal run, match length and distance, and builds
 * the output by alternating runs from that buffer with matches copied from earlier output. Each
 * pass has its own bit reader over its own part of the payload and takes its starting states from
 * the header. out.pos moves only after the final checks, so a failed block leaves it unchanged,
 * although bytes after it may already have been written.
 */
#include "decode/lzfse_block_decoder.hpp"

#include <array>
#include <cstring>

#include "decode/backward_bit_reader.hpp"
#include "decode/fse_decoder.hpp"

namespace velmo::lzfse {

namespace {

// Wide literal copies read up to 15 bytes past the last literal.
constexpr std::size_t literalSlack = 16;
using LiteralBuffer = std::array<std::uint8_t, format::maxLiteralsPerBlock + literalSlack>;

Status decodeLiterals(const LzfseBlockHeader& h, std::span<const std::uint8_t> payload,
                      LiteralBuffer& literals) noexcept {
    // The buffer starts uninitialised, and a wide copy reads 16 bytes even for an empty run, so
    // this comes before the early return for a block without literals.
    std::memset(literals.data() + h.literalCount, 0, literalSlack);
    if (h.literalCount == 0) return success;
    LiteralDecodeTable table;
    buildLiteralDecodeTable(h.frequencies.literal, table);
    BackwardBitReader bits;
    if (const Status started = bits.start(payload, h.literalBits)) return started;
    // Four interleaved states share the stream; one refill covers a group of four (at most 40 bits).
    std::uint32_t s0 = h.literalStates[0], s1 = h.literalStates[1], s2 = h.literalStates[2], s3 = h.literalStates[3];
    std::uint8_t* out = literals.data();
    for (std::uint32_t i = 0; i < h.literalCount; i += 4, out += 4) {
        bits.refill();
        out[0] = decodeLiteral(table, s0, bits);
        out[1] = decodeLiteral(table, s1, bits);
        out[2] = decodeLiteral(table, s2, bits);
        out[3] = decodeLiteral(table, s3, bits);
    }
    // Overrun is tested once, after the loop. Whatever bits are read, nextBase plus stateBits bits
    // stays below the table size, so the lookups do not depend on an earlier test.
    return bits.overran() ? Status{Error::invalidBitStream} : success;
}

struct ValueTables {
    std::array<ValueDecodeEntry, format::lStates> l;
    std::array<ValueDecodeEntry, format::mStates> m;
    std::array<ValueDecodeEntry, format::dStates> d;
};

void buildValueTables(const FrequencyTables& f, ValueTables& t) noexcept {
    buildValueDecodeTable(f.l, format::lExtraBits, format::lBaseValue, t.l);
    buildValueDecodeTable(f.m, format::mExtraBits, format::mBaseValue, t.m);
    buildValueDecodeTable(f.d, format::dExtraBits, format::dBaseValue, t.d);
}

Status runTriples(const LzfseBlockHeader& h, std::span<const std::uint8_t> payload, const LiteralBuffer& literals,
                  OutputWindow& out) noexcept {
    // The reference decoder's start-up load must fit in the payload; its encoder always leaves room.
    if (payload.size() < (h.lmdBits == 0 ? 7u : 8u)) return Error::invalidBitStream;
    BackwardBitReader bits;
    if (const Status started = bits.start(payload, h.lmdBits)) return started;
    ValueTables tables;
    // Without matches no state is ever looked up, so the tables can stay uninitialised.
    if (h.matchCount > 0) buildValueTables(h.frequencies, tables);

    const std::uint8_t* lit = literals.data();
    const std::uint8_t* const litEnd = lit + h.literalCount;
    std::uint8_t* pos = out.pos;
    std::uint8_t* const blockEnd = pos + h.rawBytes;
    std::uint32_t l = h.lState, m = h.mState, d = h.dState;
    std::size_t previousDistance = 0; // none yet: a first "repeat" distance is invalid
    for (std::uint32_t i = 0; i < h.matchCount; ++i) {
        bits.refill(); // a triple reads at most 54 bits
        const std::size_t literalRun = decodeValue(tables.l.data(), l, bits);
        const std::size_t matchLength = decodeValue(tables.m.data(), m, bits);
        std::size_t distance = decodeValue(tables.d.data(), d, bits);
        // Distance 0 repeats the last one: 50, 0, 7 resolves to 50, 50, 7.
        distance = distance != 0 ? distance : previousDistance;
        previousDistance = distance;

        if (literalRun > static_cast<std::size_t>(litEnd - lit)) [[unlikely]]
            return Error::literalsExhausted;
        // Both lengths are checked before anything is written, so a rejected triple copies
        // nothing.
        if (literalRun + matchLength > static_cast<std::size_t>(blockEnd - pos)) [[unlikely]]
            return Error::blockSizeMismatch;
        // The match starts after the literal run, so the run counts as reachable output: with 10
        // bytes produced and a run of 5, distances up to 15 are valid.
        if (distance == 0 || distance > static_cast<std::size_t>(pos - out.streamBegin) + literalRun) [[unlikely]]
            return Error::invalidMatchDistance;

        // Measured to the end of the capacity, not of the block: a wide copy may spill past
        // blockEnd, where the next block overwrites it. Only near the end of the memory are exact
        // copies needed.
        if (static_cast<std::size_t>(out.capacityEnd - pos) >= literalRun + matchLength + wideCopySlack) [[likely]] {
            copyLiteralsWide(pos, lit, literalRun);
            pos += literalRun;
            copyMatchWide(pos, distance, matchLength);
        } else {
            std::memcpy(pos, lit, literalRun);
            pos += literalRun;
            copyMatchExact(pos, distance, matchLength);
        }
        pos += matchLength;
        lit += literalRun;
    }
    if (bits.overran()) return Error::invalidBitStream;
    // Literals left over are not an error, because writeLzfseBlock pads their count to a multiple
    // of four.
    if (pos != blockEnd) return Error::blockSizeMismatch;
    out.pos = pos;
    return success;
}

} // namespace

Status decodeLzfseBlock(const LzfseBlockHeader& header, std::span<const std::uint8_t> payload,
                        OutputWindow& out) noexcept {
    LiteralBuffer literals;
    // first() and subspan() do not check bounds, so the payload must hold at least the sum of both
    // header sizes.
    if (const Status decoded = decodeLiterals(header, payload.first(header.literalPayloadBytes), literals))
        return decoded;
    return runTriples(header, payload.subspan(header.literalPayloadBytes, header.lmdPayloadBytes), literals, out);
}

} // namespace velmo::lzfse
