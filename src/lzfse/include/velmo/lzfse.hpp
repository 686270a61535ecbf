#pragma once

// LZFSE: the block-based LZ77 + finite-state-entropy compression format. Streams written here decode
// with the reference decoder, and every stream the reference encoder writes decodes here.
//
// All functions are thread-safe (no shared state), never throw, and never read or write outside the
// spans they are given.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace velmo::lzfse {

enum class Error : std::uint8_t {
    truncated,             // the stream ends before its end-of-stream block, or inside a block
    unknownBlockType,      // a block starts with a magic that is not a known block type
    invalidBlockHeader,    // a header field is out of range (counts, states, bit counts, sizes)
    invalidFrequencyTable, // a frequency table is malformed or does not fill its state count
    invalidBitStream,      // a bit stream has non-zero padding or is read past its start
    literalsExhausted,     // a literal run takes more literals than the block decoded
    invalidMatchDistance,  // a match distance is zero or reaches before the start of the output
    invalidLzvnOpcode,     // an LZVN payload holds an undefined opcode
    blockSizeMismatch,     // a block's content does not produce exactly its declared size
    destinationTooSmall,   // the caller's buffer cannot hold the output
    outputLimitExceeded,   // the stream declares more output than the caller allows
    inputTooLarge,         // encode() was given more than maxEncodeInput bytes
    outOfMemory,           // a working buffer could not be allocated
};

// A short English sentence for the error, without a trailing period.
std::string_view describe(Error error) noexcept;

// A value or the reason there is none. Accessing the wrong alternative is a precondition violation.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(error), failed_(true) {}

    bool ok() const noexcept { return !failed_; }
    explicit operator bool() const noexcept { return ok(); }

    const T& value() const& noexcept { return value_; }
    T& value() & noexcept { return value_; }
    T&& value() && noexcept { return std::move(value_); }
    const T& operator*() const& noexcept { return value_; }
    const T* operator->() const noexcept { return &value_; }

    Error error() const noexcept { return error_; }

private:
    T value_{};
    Error error_{};
    bool failed_ = false;
};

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
Result<std::vector<std::uint8_t>> decodeAll(
    std::span<const std::uint8_t> src,
    std::size_t maxOutput = std::numeric_limits<std::size_t>::max()) noexcept;

} // namespace velmo::lzfse
