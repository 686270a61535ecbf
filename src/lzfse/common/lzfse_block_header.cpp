/*
 * Reads the two header forms into one LzfseBlockHeader and writes the packed one. Both readers
 * check the length, unpack the fields and then validate as much as the caller asked for, so a
 * successful read leaves counts and states within the format's limits. Neither reader tests the
 * magic; the caller chooses the reader by it. The bit positions in readV2Header() and
 * writeV2Header() must stay the same.
 */
#include "common/lzfse_block_header.hpp"

#include <numeric>

#include "common/bytes.hpp"

namespace velmo::lzfse {

namespace {

// `width` must stay below 64, or the shift that builds the mask is undefined; the widest field
// here has 32 bits.
std::uint32_t bitField(std::uint64_t word, unsigned first, unsigned width) noexcept {
    return static_cast<std::uint32_t>((word >> first) & ((std::uint64_t{1} << width) - 1));
}

// The value is not masked, so one too wide for its field would spill into the next field.
std::uint64_t packField(std::uint64_t value, unsigned first) noexcept { return value << first; }

// A frequency table may not hand out more states than it has; one that is used must hand out all of
// them, or some states would decode to nothing.
Status checkFrequencies(std::span<const std::uint16_t> frequencies, std::uint32_t states, bool used) noexcept {
    // Even 256 entries of 65535 add up to less than 2^32, so the sum cannot wrap.
    const std::uint32_t sum = std::accumulate(frequencies.begin(), frequencies.end(), std::uint32_t{0});
    if (sum > states || (used && sum != states)) return Error::invalidFrequencyTable;
    return success;
}

Status validateFields(const LzfseBlockHeader& h) noexcept {
    if (h.literalCount > format::maxLiteralsPerBlock || h.literalCount % 4 != 0 ||
        h.matchCount > format::maxMatchesPerBlock)
        return Error::invalidBlockHeader;
    if (h.literalBits < -7 || h.literalBits > 0 || h.lmdBits < -7 || h.lmdBits > 0) return Error::invalidBlockHeader;
    for (const std::uint16_t state : h.literalStates)
        if (state >= format::literalStates) return Error::invalidBlockHeader;
    if (h.lState >= format::lStates || h.mState >= format::mStates || h.dState >= format::dStates)
        return Error::invalidBlockHeader;
    // Literal runs use at most the coded literals and each match adds at most the longest M.
    const std::uint64_t mostOutput = h.literalCount + std::uint64_t{h.matchCount} * format::maxMValue;
    // With 4 literals and 1 match the limit is 4 + 2359 = 2363 bytes.
    if (h.rawBytes > mostOutput) return Error::invalidBlockHeader;
    return success;
}

Status validateFrequencies(const LzfseBlockHeader& h) noexcept {
    const FrequencyTables& f = h.frequencies;
    // Without matches the L, M and D tables may be empty or partly filled, but still may not
    // exceed their state counts.
    const bool hasMatches = h.matchCount > 0;
    for (const Status status :
         {checkFrequencies(f.l, format::lStates, hasMatches), checkFrequencies(f.m, format::mStates, hasMatches),
          checkFrequencies(f.d, format::dStates, hasMatches),
          checkFrequencies(f.literal, format::literalStates, h.literalCount > 0)})
        if (status) return status;
    return success;
}

Status validate(const LzfseBlockHeader& h, HeaderPart part) noexcept {
    if (const Status fields = validateFields(h)) return fields;
    return part == HeaderPart::withTables ? validateFrequencies(h) : success;
}

} // namespace

Status readV1Header(std::span<const std::uint8_t> block, LzfseBlockHeader& h, HeaderPart part) noexcept {
    // This one test covers every load below, the last of which ends at byte 770.
    if (block.size() < format::v1HeaderSize) return Error::truncated;
    const std::uint8_t* p = block.data();
    h.rawBytes = load32(p + 4);
    // Offset 8 holds the total payload size, which says nothing the two sizes below do not.
    h.literalCount = load32(p + 12);
    h.matchCount = load32(p + 16);
    h.literalPayloadBytes = load32(p + 20);
    h.lmdPayloadBytes = load32(p + 24);
    // Stored as a signed 32-bit number: 0xfffffffd becomes -3.
    h.literalBits = static_cast<std::int32_t>(load32(p + 28));
    for (std::size_t i = 0; i < 4; ++i) h.literalStates[i] = load16(p + 32 + 2 * i);
    h.lmdBits = static_cast<std::int32_t>(load32(p + 40));
    h.lState = load16(p + 44);
    h.mState = load16(p + 46);
    h.dState = load16(p + 48);
    const std::uint8_t* stored = p + 50;
    for (const std::span<std::uint16_t> table : inStoredOrder(h.frequencies)) {
        for (std::uint16_t& frequency : table) {
            frequency = load16(stored);
            stored += 2;
        }
    }
    h.headerBytes = format::v1HeaderSize;
    return validate(h, part);
}

Status readV2Header(std::span<const std::uint8_t> block, LzfseBlockHeader& h, HeaderPart part) noexcept {
    if (block.size() < format::v2FixedHeaderSize) return Error::truncated;
    const std::uint8_t* p = block.data();
    h.rawBytes = load32(p + 4);
    const std::uint64_t w0 = load64(p + 8);
    const std::uint64_t w1 = load64(p + 16);
    const std::uint64_t w2 = load64(p + 24);
    h.literalCount = bitField(w0, 0, 20);
    h.literalPayloadBytes = bitField(w0, 20, 20);
    h.matchCount = bitField(w0, 40, 20);
    // The three bits hold the count plus 7, so 4 means -3 and the result always lies in [-7, 0].
    h.literalBits = static_cast<int>(bitField(w0, 60, 3)) - 7;
    // Four 10-bit states fill bits 0..39, just below the payload size at bit 40.
    for (unsigned i = 0; i < 4; ++i) h.literalStates[i] = static_cast<std::uint16_t>(bitField(w1, 10 * i, 10));
    h.lmdPayloadBytes = bitField(w1, 40, 20);
    h.lmdBits = static_cast<int>(bitField(w1, 60, 3)) - 7;
    h.headerBytes = bitField(w2, 0, 32);
    h.lState = static_cast<std::uint16_t>(bitField(w2, 32, 10));
    h.mState = static_cast<std::uint16_t>(bitField(w2, 42, 10));
    h.dState = static_cast<std::uint16_t>(bitField(w2, 52, 10));
    // Has to come before the tables are located: with a smaller size the subtraction that gives
    // their length would wrap around.
    if (h.headerBytes < format::v2FixedHeaderSize) return Error::invalidBlockHeader;
    if (h.headerBytes > block.size()) return Error::truncated;
    // Leaves h.frequencies as it was, so a caller that asks for the fields only must not use the
    // tables.
    if (part == HeaderPart::fields) return validateFields(h);
    const Status tables = readCompactFrequencies(
        block.subspan(format::v2FixedHeaderSize, h.headerBytes - format::v2FixedHeaderSize), h.frequencies);
    if (tables) return tables;
    return validate(h, part);
}

// `out` needs room for the whole header, at most 32 + 630 = 662 bytes, and nothing is validated
// here.
std::size_t writeV2Header(const LzfseBlockHeader& h, std::uint8_t* out) noexcept {
    // The tables are written first because their size goes into the word w2.
    const std::size_t tableBytes = writeCompactFrequencies(h.frequencies, out + format::v2FixedHeaderSize);
    const std::size_t headerBytes = format::v2FixedHeaderSize + tableBytes;
    // Each count or size here has 20 bits, so it must be below 1048576. A literalBits of -3 is
    // stored as 4.
    const std::uint64_t w0 = packField(h.literalCount, 0) | packField(h.literalPayloadBytes, 20) |
                             packField(h.matchCount, 40) | packField(static_cast<unsigned>(h.literalBits + 7), 60);
    std::uint64_t w1 = packField(h.lmdPayloadBytes, 40) | packField(static_cast<unsigned>(h.lmdBits + 7), 60);
    for (unsigned i = 0; i < 4; ++i) w1 |= packField(h.literalStates[i], 10 * i);
    const std::uint64_t w2 =
        packField(headerBytes, 0) | packField(h.lState, 32) | packField(h.mState, 42) | packField(h.dState, 52);
    store32(out, format::lzfseV2Magic);
    store32(out + 4, h.rawBytes);
    store64(out + 8, w0);
    store64(out + 16, w1);
    store64(out + 24, w2);
    return headerBytes;
}

} // namespace velmo::lzfse
