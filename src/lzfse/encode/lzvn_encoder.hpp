#pragma once

// The LZVN encoder for small inputs: one bvxn payload, made with the reference encoder's choices.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmo::lzfse {

// The most payload bytes encodeLzvnPayload() writes for `srcSize` input bytes: literal opcodes cost
// at most one byte per four literals, and no match opcode is longer than what it copies.
constexpr std::size_t lzvnPayloadBound(std::size_t srcSize) noexcept { return srcSize + srcSize / 4 + 16; }

// Writes the LZVN payload of src (at least 8 bytes, less than 64 KiB) to `out`, which has room for
// lzvnPayloadBound(src.size()) bytes, and returns its size. Throws std::bad_alloc when its 0.5 MiB
// of working memory cannot be allocated.
std::size_t encodeLzvnPayload(std::span<const std::uint8_t> src, std::uint8_t* out);

} // namespace velmo::lzfse
