#include "decode/fse_decoder.hpp"

#include <bit>

namespace velmo::lzfse {

namespace {

// Calls visit(state, symbol, stateBits, nextBase) for every state of a table of `states` (a power of
// two) states whose frequencies sum to `states`.
template <typename Visit>
void forEachState(std::span<const std::uint16_t> frequencies, std::uint32_t states, Visit visit) {
    const int logStates = std::countr_zero(states);
    std::uint32_t state = 0;
    for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        const std::uint32_t f = frequencies[symbol];
        if (f == 0) continue;
        // The first j0 states of the symbol read k bits, the others k - 1.
        const int k = logStates - (std::bit_width(f) - 1);
        const std::uint32_t j0 = ((2 * states) >> k) - f;
        for (std::uint32_t j = 0; j < f; ++j, ++state) {
            if (j < j0) visit(state, symbol, k, ((f + j) << k) - states);
            else visit(state, symbol, k - 1, (j - j0) << (k - 1));
        }
    }
}

} // namespace

void buildLiteralDecodeTable(std::span<const std::uint16_t> frequencies, LiteralDecodeTable& table) noexcept {
    forEachState(frequencies, format::literalStates,
                 [&](std::uint32_t state, std::size_t symbol, int stateBits, std::uint32_t nextBase) {
                     table[state] = {static_cast<std::uint8_t>(stateBits), static_cast<std::uint8_t>(symbol),
                                     static_cast<std::uint16_t>(nextBase)};
                 });
}

void buildValueDecodeTable(std::span<const std::uint16_t> frequencies, std::span<const std::uint8_t> extraBits,
                           std::span<const std::uint32_t> baseValues, std::span<ValueDecodeEntry> table) noexcept {
    forEachState(frequencies, static_cast<std::uint32_t>(table.size()),
                 [&](std::uint32_t state, std::size_t symbol, int stateBits, std::uint32_t nextBase) {
                     table[state] = {static_cast<std::uint8_t>(stateBits + extraBits[symbol]), extraBits[symbol],
                                     static_cast<std::uint16_t>(nextBase), baseValues[symbol]};
                 });
}

} // namespace velmo::lzfse
