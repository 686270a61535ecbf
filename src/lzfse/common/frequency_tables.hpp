#pragma once

// The four frequency tables of an LZFSE block and their compact v2 encoding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/format.hpp"
#include "common/status.hpp"

namespace velmo::lzfse {

struct FrequencyTables {
    std::array<std::uint16_t, format::lSymbols> l{};
    std::array<std::uint16_t, format::mSymbols> m{};
    std::array<std::uint16_t, format::dSymbols> d{};
    std::array<std::uint16_t, format::literalSymbols> literal{};
};

// The tables in their stored order: L, M, D, literals.
std::array<std::span<std::uint16_t>, 4> inStoredOrder(FrequencyTables& tables) noexcept;
std::array<std::span<const std::uint16_t>, 4> inStoredOrder(const FrequencyTables& tables) noexcept;

// Decodes the v2 variable-length codes filling exactly `bytes`. An empty span means all frequencies
// are zero.
Status readCompactFrequencies(std::span<const std::uint8_t> bytes, FrequencyTables& tables) noexcept;

// The largest number of bytes writeCompactFrequencies() produces.
inline constexpr std::size_t maxCompactFrequencyBytes = (format::frequencyCount * 14 + 7) / 8;

// The size of the v2 encoding of `tables` (every value < 1048).
std::size_t compactFrequencyBytes(const FrequencyTables& tables) noexcept;

// Writes the v2 encoding of `tables` to `out` and returns its size.
std::size_t writeCompactFrequencies(const FrequencyTables& tables, std::uint8_t* out) noexcept;

} // namespace velmo::lzfse
