#pragma once

// The header of an LZFSE block: the v1 form (plain fields) and the v2 form (packed fields and
// compact frequency tables) carry the same information.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/frequency_tables.hpp"
#include "common/status.hpp"

namespace velmo::lzfse {

struct LzfseBlockHeader {
    std::uint32_t rawBytes = 0;     // output size of the block
    std::uint32_t literalCount = 0; // literals coded, a multiple of 4
    std::uint32_t matchCount = 0;   // L/M/D triples
    std::uint32_t literalPayloadBytes = 0;
    std::uint32_t lmdPayloadBytes = 0;
    int literalBits = 0; // minus the padding bits at the end of each payload, in [-7, 0]
    int lmdBits = 0;
    std::array<std::uint16_t, 4> literalStates{};
    std::uint16_t lState = 0;
    std::uint16_t mState = 0;
    std::uint16_t dState = 0;
    FrequencyTables frequencies;
    std::size_t headerBytes = 0; // from the magic to the first payload byte
};

// How much of a header to read: its fields (sizes, counts and states: enough to frame the block and
// bound its output), or also the frequency tables that decoding it needs.
enum class HeaderPart { fields, withTables };

// Parse the header at the start of `block` (which runs to the end of the stream) and check what was
// read against the format's limits. The payloads are not looked at.
Status readV1Header(std::span<const std::uint8_t> block, LzfseBlockHeader& header,
                    HeaderPart part = HeaderPart::withTables) noexcept;
Status readV2Header(std::span<const std::uint8_t> block, LzfseBlockHeader& header,
                    HeaderPart part = HeaderPart::withTables) noexcept;

inline constexpr std::size_t maxV2HeaderBytes = format::v2FixedHeaderSize + maxCompactFrequencyBytes;

// Writes the v2 form of `header` to `out` and returns its size (headerBytes is ignored; the size is
// v2FixedHeaderSize + compactFrequencyBytes(header.frequencies)).
std::size_t writeV2Header(const LzfseBlockHeader& header, std::uint8_t* out) noexcept;

} // namespace velmo::lzfse
