/*
 * Runs an opcode loop over the payload: look up the kind of the next byte, make sure its operand
 * bytes are present, decode it into a Step, check that step against the input and output left,
 * then copy its literals and its match. The checks of a step come before its writes, and out.pos
 * is updated only at the end-of-stream opcode, so an error leaves it unchanged. The match distance
 * lives outside the steps because some opcodes reuse the last one.
 */
#include "decode/lzvn_decoder.hpp"

#include <cstring>

#include "common/lzvn_opcodes.hpp"

namespace velmo::lzfse {

namespace {

// The work of one opcode: literals first, then a match; either count may be zero.
struct Step {
    std::size_t opcodeBytes;
    std::size_t literals;
    std::size_t matchLength;
};

// Size of the opcode without its literals. It must agree with opcodeBytes in decodeStep, which
// reads p[1] and p[2] relying on this check.
constexpr std::size_t fixedBytes(lzvn::Opcode kind) noexcept {
    switch (kind) {
    case lzvn::Opcode::mediumDistance:
    case lzvn::Opcode::largeDistance:
        return 3;
    case lzvn::Opcode::smallDistance:
    case lzvn::Opcode::largeMatch:
    case lzvn::Opcode::largeLiterals:
        return 2;
    default:
        return 1;
    }
}

// Decodes the opcode at p, whose fixed bytes are readable; updates `distance` where the opcode
// carries one.
Step decodeStep(lzvn::Opcode kind, const std::uint8_t* p, std::size_t& distance) noexcept {
    const unsigned b = p[0];
    const std::size_t l = b >> 6;
    const std::size_t m = ((b >> 3) & 7) + 3;
    switch (kind) {
    case lzvn::Opcode::smallDistance:
        // An 11-bit distance. Bytes 0x4A 0x05 give 1 literal, a match of 4 and distance 2 * 256 +
        // 5 = 517.
        distance = ((b & 7) << 8) | p[1];
        return {2, l, m};
    case lzvn::Opcode::mediumDistance: {
        // The low two bits of w extend the match length to five bits, giving 3 to 34; the upper 14
        // are the distance.
        const unsigned w = load16(p + 1);
        distance = w >> 2;
        return {3, (b >> 3) & 3, (((b & 7) << 2) | (w & 3)) + 3};
    }
    case lzvn::Opcode::largeDistance:
        distance = load16(p + 1);
        return {3, l, m};
    case lzvn::Opcode::previousDistance:
        return {1, l, m};
    case lzvn::Opcode::smallMatch:
        return {1, 0, b & 15u};
    case lzvn::Opcode::largeMatch:
        // Continues where the four-bit form stops: 0 means 16 and 255 means 271.
        return {2, 0, p[1] + 16u};
    case lzvn::Opcode::smallLiterals:
        return {1, b & 15u, 0};
    case lzvn::Opcode::largeLiterals:
        return {2, p[1] + 16u, 0};
    default:
        return {1, 0, 0}; // nop
    }
}

} // namespace

Status decodeLzvnBlock(std::span<const std::uint8_t> payload, std::uint32_t rawBytes, OutputWindow& out) noexcept {
    const std::uint8_t* p = payload.data();
    const std::uint8_t* const end = p + payload.size();
    std::uint8_t* pos = out.pos;
    std::uint8_t* const blockEnd = pos + rawBytes;
    std::size_t distance = 0; // none yet in this block
    // Every opcode but the last, end of stream, is followed by at least one more payload byte.
    while (p < end) {
        const lzvn::Opcode kind = lzvn::opcodeOf[*p];
        const auto left = static_cast<std::size_t>(end - p);
        if (kind == lzvn::Opcode::endOfStream) {
            // The opcode must be the very last thing in the payload and the block must be exactly
            // full.
            if (left != lzvn::endOfStreamBytes || pos != blockEnd) return Error::blockSizeMismatch;
            out.pos = pos;
            return success;
        }
        if (kind == lzvn::Opcode::undefined) return Error::invalidLzvnOpcode;
        // Equality fails too, since a further opcode has to follow.
        if (left <= fixedBytes(kind)) return Error::blockSizeMismatch;
        const Step step = decodeStep(kind, p, distance);
        if (step.opcodeBytes + step.literals >= left) return Error::blockSizeMismatch;
        if (step.literals + step.matchLength > static_cast<std::size_t>(blockEnd - pos))
            return Error::blockSizeMismatch;
        // Steps without a match skip this test, so literals may come before any distance is known.
        if (step.matchLength > 0 &&
            (distance == 0 || distance > static_cast<std::size_t>(pos - out.streamBegin) + step.literals))
            return Error::invalidMatchDistance;

        const std::uint8_t* const literals = p + step.opcodeBytes;
        const bool wide =
            static_cast<std::size_t>(out.capacityEnd - pos) >= step.literals + step.matchLength + wideCopySlack;
        // A wide literal copy also reads past the literals in the payload, so it needs spare input
        // as well as spare output.
        if (wide && left >= step.opcodeBytes + step.literals + 16) copyLiteralsWide(pos, literals, step.literals);
        else std::memcpy(pos, literals, step.literals);
        pos += step.literals;
        if (step.matchLength > 0) {
            if (wide) copyMatchWide(pos, distance, step.matchLength);
            else copyMatchExact(pos, distance, step.matchLength);
            pos += step.matchLength;
        }
        p = literals + step.literals;
    }
    return Error::blockSizeMismatch; // the payload ended without the end-of-stream opcode
}

} // namespace velmo::lzfse
