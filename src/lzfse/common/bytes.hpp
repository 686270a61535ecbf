/*
 * Moves fixed widths of 2 to 16 bytes through memcpy, so a pointer needs no particular alignment.
 * No bounds are checked here: a caller must already know that the full width can be read or
 * written.
 */
#pragma once

// Unaligned little-endian loads and stores, and the wide copies the decoders build on.

#include <bit>
#include <cstdint>
#include <cstring>

namespace velmo::lzfse {

// The bytes are copied without swapping, so stream order and host order have to agree.
static_assert(std::endian::native == std::endian::little, "the codec assumes a little-endian host");

inline std::uint16_t load16(const std::uint8_t* p) noexcept {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint32_t load32(const std::uint8_t* p) noexcept {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint64_t load64(const std::uint8_t* p) noexcept {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store16(std::uint8_t* p, std::uint16_t v) noexcept { std::memcpy(p, &v, sizeof v); }
inline void store32(std::uint8_t* p, std::uint32_t v) noexcept { std::memcpy(p, &v, sizeof v); }
inline void store64(std::uint8_t* p, std::uint64_t v) noexcept { std::memcpy(p, &v, sizeof v); }

// The two ranges must not overlap, as memcpy requires.
inline void copy8(std::uint8_t* dst, const std::uint8_t* src) noexcept { std::memcpy(dst, src, 8); }
inline void copy16(std::uint8_t* dst, const std::uint8_t* src) noexcept { std::memcpy(dst, src, 16); }

} // namespace velmo::lzfse
