#pragma once

// Reading LZFSE streams: all the application needs.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "velmo/lzfse/common.hpp"

namespace velmo::lzfse {

// The number of bytes the stream in src decodes to, as its block headers declare it: the size of a
// dst that decode() fills exactly. Reads only the block headers, each checked against what its block
// can possibly produce, so a caller can refuse a stream, or allocate its output once, before
// decoding. Fails as decode() would on a stream that is not well framed; a stream that frames well
// may still fail to decode.
Result<std::size_t> decodedSize(std::span<const std::uint8_t> src) noexcept;

// Decompresses the stream in src into dst (the two must not overlap) and returns the number of bytes
// produced. Bytes after the end-of-stream block are ignored. When the stream is well framed but
// declares more output than dst holds, fails with destinationTooSmall before writing anything. On
// failure, dst holds unspecified bytes; bytes of dst beyond the returned size may be overwritten too.
// Allocates nothing; uses about 50 KiB of stack.
Result<std::size_t> decode(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) noexcept;

// Decompresses a stream of unknown output size into a new vector. The vector never grows beyond the
// sum of the sizes the block headers declare, which are checked against what each block can possibly
// produce: it is allocated up to 16 times the size of src at once, and beyond that grows only as
// blocks decode. A stream declaring more than maxOutput bytes fails with outputLimitExceeded before
// any allocation.
Result<std::vector<std::uint8_t>> decodeAll(std::span<const std::uint8_t> src,
                                            std::size_t maxOutput = std::numeric_limits<std::size_t>::max()) noexcept;

} // namespace velmo::lzfse
