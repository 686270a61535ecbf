#pragma once

// Where a block decoder writes: the stream's whole output so far stays addressable because matches
// reach back across block boundaries.

#include <cstddef>
#include <cstdint>

#include "common/bytes.hpp"

namespace velmo::lzfse {

struct OutputWindow {
    std::uint8_t* streamBegin = nullptr; // first output byte of the stream
    std::uint8_t* pos = nullptr;         // next byte to write
    std::uint8_t* capacityEnd = nullptr; // end of the writable memory

    std::size_t produced() const noexcept { return static_cast<std::size_t>(pos - streamBegin); }
    std::size_t room() const noexcept { return static_cast<std::size_t>(capacityEnd - pos); }
};

// Bytes that the wide copies below may write past the end of what they are asked to copy.
inline constexpr std::size_t wideCopySlack = 16;

// Copies n bytes 16 at a time. May read and write up to 15 bytes past src + n and dst + n; the ranges
// must not overlap within that reach. Most runs are short: the first 16 bytes are one inline copy.
inline void copyLiteralsWide(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) noexcept {
    copy16(dst, src);
    for (std::size_t i = 16; i < n; i += 16) copy16(dst + i, src + i);
}

// Appends `length` bytes copied from `distance` bytes back (distance >= 1, the source already written;
// overlapping copies repeat the pattern). May write up to wideCopySlack bytes past out + length.
inline void copyMatchWide(std::uint8_t* out, std::size_t distance, std::size_t length) noexcept {
    const std::uint8_t* from = out - distance;
    std::uint8_t* const end = out + length;
    if (distance >= 16) {
        do {
            copy16(out, from);
            out += 16;
            from += 16;
        } while (out < end);
        return;
    }
    if (distance < 8) {
        // Lay the pattern out over 8 bytes, then continue from a whole number of periods back that is
        // at least 8, so each 8-byte copy reads only bytes already written.
        static constexpr std::uint8_t widened[8] = {0, 8, 8, 9, 8, 10, 12, 14};
        for (int i = 0; i < 8; ++i) out[i] = from[i];
        out += 8;
        from = out - widened[distance];
    }
    while (out < end) {
        copy8(out, from);
        out += 8;
        from += 8;
    }
}

// Appends `length` bytes copied from `distance` bytes back, writing nothing past out + length.
inline void copyMatchExact(std::uint8_t* out, std::size_t distance, std::size_t length) noexcept {
    const std::uint8_t* from = out - distance;
    for (std::size_t i = 0; i < length; ++i) out[i] = from[i];
}

} // namespace velmo::lzfse
