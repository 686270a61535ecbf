#pragma once

// Reads an FSE payload backwards: the payload is one little-endian integer whose highest meaningful
// bit is read first. The encoder padded the last byte with zero bits at the top; the header records
// their number as a bit count in [-7, 0].

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/bytes.hpp"
#include "common/status.hpp"

namespace velmo::lzfse {

class BackwardBitReader {
public:
    // Starts reading at the end of `payload`. Fails when the payload is too short for its bit count
    // or the padding bits are not zero.
    Status start(std::span<const std::uint8_t> payload, int bitCount) noexcept {
        begin_ = payload.data();
        ptr_ = payload.data() + payload.size();
        const unsigned padding = static_cast<unsigned>(-bitCount);
        if (bitCount > 0 || bitCount < -7 || (payload.empty() && padding != 0)) return Error::invalidBitStream;
        // Load the last 8 bytes (7 when there is no padding, so that a full 64 bits never have to fit).
        const std::size_t first = std::min<std::size_t>(payload.size(), padding == 0 ? 7 : 8);
        loadBelow(first, 0);
        available_ -= padding;
        if (available_ < 64 && (accum_ >> available_) != 0) return Error::invalidBitStream;
        return success;
    }

    // Tops the reader up to at least 56 unread bits. Past the start of the payload it supplies zero
    // bits, which overran() reports once any of them is read.
    void refill() noexcept {
        const unsigned bytes = (63 - available_) >> 3;
        if (static_cast<std::size_t>(ptr_ - begin_) >= 8) [[likely]] {
            ptr_ -= bytes;
            // The `bytes` highest bytes of the 8 below the old position; the split shift allows 0 bytes.
            const std::uint64_t incoming = (load64(ptr_ + bytes - 8) >> 1) >> (63 - 8 * bytes);
            accum_ = (accum_ << (8 * bytes)) | incoming;
            available_ += 8 * bytes;
            return;
        }
        const std::size_t real = std::min<std::size_t>(bytes, static_cast<std::size_t>(ptr_ - begin_));
        loadBelow(real, bytes - static_cast<unsigned>(real));
    }

    // Removes and returns the next `count` bits (count <= 32, at most the unread bits).
    std::uint64_t read(unsigned count) noexcept {
        available_ -= count;
        return (accum_ >> available_) & ((std::uint64_t{1} << count) - 1);
    }

    // True once a bit before the start of the payload has been read.
    bool overran() const noexcept { return zeroBits_ > available_; }

private:
    // Shifts in `real` payload bytes from below the current position, then `zeros` zero bytes.
    void loadBelow(std::size_t real, unsigned zeros) noexcept {
        for (std::size_t i = 0; i < real; ++i) {
            --ptr_;
            accum_ = (accum_ << 8) | *ptr_;
        }
        accum_ = zeros == 0 ? accum_ : accum_ << (8 * zeros);
        available_ += static_cast<unsigned>(8 * (real + zeros));
        zeroBits_ += 8 * zeros;
    }

    const std::uint8_t* begin_ = nullptr;
    const std::uint8_t* ptr_ = nullptr; // lowest payload byte loaded so far
    std::uint64_t accum_ = 0;           // unread bits are the low `available_` bits
    unsigned available_ = 0;
    unsigned zeroBits_ = 0; // zero bits supplied past the start of the payload
};

} // namespace velmo::lzfse
