/*
 * Prepares the encoding side of FSE: a histogram is scaled to frequencies that fill the state
 * table, and these become the entries encodeSymbol works from. Symbols own consecutive state
 * ranges in index order, the layout forEachState uses when decoding, so the frequencies alone let
 * both sides agree.
 */
#include "encode/fse_encoder.hpp"

#include <algorithm>
#include <bit>

namespace velmo::lzfse {

void normalizeCounts(std::span<const std::uint32_t> counts, std::uint32_t states,
                     std::span<std::uint16_t> frequencies) noexcept {
    std::uint32_t total = 0;
    for (const std::uint32_t c : counts) total += c;
    // f = round(c / total * states) in fixed point; the exact arithmetic matters for identical output.
    const std::uint32_t step = total == 0 ? 0 : static_cast<std::uint32_t>((std::uint64_t{1} << 31) / total);
    const int shift = 30 - std::countr_zero(states);
    int remaining = static_cast<int>(states);
    std::size_t largest = 0;
    for (std::size_t s = 0; s < counts.size(); ++s) {
        // The shift keeps one fraction bit, and adding 1 before halving rounds to nearest. Counts
        // 2 and 1 over 64 states give 85 and 42, hence 43 and 21.
        std::uint32_t f = ((counts[s] * step >> shift) + 1) >> 1;
        // A symbol that occurs needs a state to be encodable; this can push the sum above
        // `states`.
        if (f == 0 && counts[s] > 0) f = 1;
        frequencies[s] = static_cast<std::uint16_t>(f);
        remaining -= static_cast<int>(f);
        if (f > frequencies[largest]) largest = s;
    }
    // Settle the rounding error on the most frequent symbol when it can take it easily; otherwise
    // take the excess from every symbol in proportion, coarsely first.
    if (-remaining < (frequencies[largest] >> 2)) {
        frequencies[largest] = static_cast<std::uint16_t>(frequencies[largest] + remaining);
        return;
    }
    int excess = -remaining;
    // A shortfall was settled above. At shift 3 a frequency of 41 gives up 5; at shift 0 it can
    // drop to 1 but not lower, so the loop ends only if no more symbols occur than there are
    // states.
    for (int shiftDown = 3; excess > 0; shiftDown = std::max(shiftDown - 1, 0)) {
        for (std::size_t s = 0; s < counts.size() && excess > 0; ++s) {
            if (frequencies[s] <= 1) continue;
            const int take = std::min((frequencies[s] - 1) >> shiftDown, excess);
            frequencies[s] = static_cast<std::uint16_t>(frequencies[s] - take);
            excess -= take;
        }
    }
}

void buildEncodeTable(std::span<const std::uint16_t> frequencies, std::uint32_t states,
                      std::span<FseEncodeEntry> table) noexcept {
    const int logStates = std::countr_zero(states);
    std::int32_t first = 0;
    for (std::size_t s = 0; s < frequencies.size(); ++s) {
        const std::uint32_t f = frequencies[s];
        if (f == 0) {
            table[s] = {};
            continue;
        }
        const int k = logStates - (std::bit_width(f) - 1);
        // With 1024 states and f = 3, k is 9 and the threshold 1536. State plus 1024 then shifts
        // down to 3, 4 or 5, and delta maps that onto the symbol's three states.
        table[s] = {static_cast<std::uint16_t>(f << k), static_cast<std::uint8_t>(k),
                    first - static_cast<std::int32_t>(f)};
        first += static_cast<std::int32_t>(f);
    }
}

} // namespace velmo::lzfse
