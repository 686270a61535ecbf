#pragma once

// Writes an FSE payload forwards: bit groups go in LSB-first above the bits already written, whole
// bytes leave in order. The decoder reads the groups back in reverse.

#include <cstddef>
#include <cstdint>

#include "common/bytes.hpp"

namespace velmo::lzfse {

class ForwardBitWriter {
public:
    // `out` must have 8 bytes of room beyond the finished payload.
    explicit ForwardBitWriter(std::uint8_t* out) noexcept : begin_(out), out_(out) {}

    // Appends the low `count` bits of `bits` (the others zero). At most 56 bits between flushes.
    void append(std::uint64_t bits, unsigned count) noexcept {
        accum_ |= bits << pending_;
        pending_ += count;
    }

    // Writes out the whole bytes gathered so far.
    void flush() noexcept {
        store64(out_, accum_);
        const unsigned bytes = pending_ >> 3;
        out_ += bytes;
        accum_ = bytes == 0 ? accum_ : accum_ >> (8 * bytes);
        pending_ &= 7;
    }

    // Pads the last byte with zero bits and returns the payload size; `bitCount` gets minus the
    // number of padding bits, as the block header stores it.
    std::size_t finish(int& bitCount) noexcept {
        flush();
        if (pending_ > 0) {
            bitCount = static_cast<int>(pending_) - 8;
            ++out_;
        } else {
            bitCount = 0;
        }
        return static_cast<std::size_t>(out_ - begin_);
    }

private:
    std::uint8_t* begin_;
    std::uint8_t* out_;
    std::uint64_t accum_ = 0;
    unsigned pending_ = 0;
};

} // namespace velmo::lzfse
