#pragma once

// Writing LZFSE streams.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "velmo/lzfse/common.hpp"

namespace velmo::lzfse {

// The largest input encode() accepts (2 GiB - 1): block offsets inside the encoder are 32-bit.
inline constexpr std::size_t maxEncodeInput = 0x7fff'ffff;

// The size of a destination buffer that encode() never finds too small for srcSize input bytes (the
// size of the stream that stores the input uncompressed). Defined for srcSize <= maxEncodeInput.
std::size_t encodeBound(std::size_t srcSize) noexcept;

// Compresses src into one LZFSE stream at the start of dst (the two must not overlap) and returns the
// stream's size. The output never exceeds encodeBound(src.size()); with a smaller dst, the call
// succeeds when the stream fits. Errors: inputTooLarge, destinationTooSmall, outOfMemory (the encoder
// allocates up to 0.8 MiB of working memory per call).
Result<std::size_t> encode(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) noexcept;

// Compresses src into a new vector holding exactly the stream. Errors as for encode(), except that
// the destination is never too small.
Result<std::vector<std::uint8_t>> encodeAll(std::span<const std::uint8_t> src) noexcept;

} // namespace velmo::lzfse
