#pragma once

// Decodes the payload of an LZVN (bvxn) block: a byte-oriented stream of LZ77 opcodes.

#include <cstdint>
#include <span>

#include "common/status.hpp"
#include "decode/output_window.hpp"

namespace velmo::lzfse {

// Writes exactly `rawBytes` bytes at out.pos (which must have that much room) and advances it. The
// payload must end with the end-of-stream opcode and its 7 filler bytes, which are not checked.
Status decodeLzvnBlock(std::span<const std::uint8_t> payload, std::uint32_t rawBytes, OutputWindow& out) noexcept;

} // namespace velmo::lzfse
