#pragma once

// LZFSE: the block-based LZ77 + finite-state-entropy compression format. Streams written here decode
// with the reference decoder, and every stream the reference encoder writes decodes here.
//
// All functions are thread-safe (no shared state), never throw, and never read or write outside the
// spans they are given.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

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

} // namespace velmo::lzfse
