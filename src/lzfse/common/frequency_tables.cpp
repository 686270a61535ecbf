/*
 * Converts the 360 frequencies of a block to and from a packed run of prefix codes, lowest bit
 * first, with no gaps between codes or tables. encodeCode() and decodeCode() are inverses, so a
 * change to one needs the matching change in the other. Reader, size count and writer all walk the
 * tables through inStoredOrder(), which alone fixes their sequence.
 */
#include "common/frequency_tables.hpp"

namespace velmo::lzfse {

namespace {

struct Code {
    unsigned bits;
    std::uint32_t value;
};

// Each value is a prefix code whose length shows in its low bits (the first bits in stream order).
Code decodeCode(std::uint32_t window) noexcept {
    // Values 0..1 take 2 bits, 2..3 take 3, 4..7 take 5, 8..23 take 8 and 24..1047 take 14. The
    // window 01011 in binary gives 5 bits and the value 4 + 1 = 5.
    if ((window & 1) == 0) return {2, (window >> 1) & 1};
    if ((window & 2) == 0) return {3, 2 + ((window >> 2) & 1)};
    if ((window & 4) == 0) return {5, 4 + ((window >> 3) & 3)};
    if ((window & 8) == 0) return {8, 8 + ((window >> 4) & 15)};
    return {14, 24 + ((window >> 4) & 1023)};
}

Code encodeCode(std::uint32_t value) noexcept {
    if (value < 2) return {2, value << 1};
    if (value < 4) return {3, 1 | ((value - 2) << 2)};
    if (value < 8) return {5, 3 | ((value - 4) << 3)};
    if (value < 24) return {8, 7 | ((value - 8) << 4)};
    return {14, 15 | ((value - 24) << 4)};
}

} // namespace

std::array<std::span<std::uint16_t>, 4> inStoredOrder(FrequencyTables& tables) noexcept {
    return {tables.l, tables.m, tables.d, tables.literal};
}

std::array<std::span<const std::uint16_t>, 4> inStoredOrder(const FrequencyTables& tables) noexcept {
    return {tables.l, tables.m, tables.d, tables.literal};
}

Status readCompactFrequencies(std::span<const std::uint8_t> bytes, FrequencyTables& tables) noexcept {
    // The codes themselves never come out empty: even 360 zeros take 720 bits, or 90 bytes.
    if (bytes.empty()) {
        tables = {};
        return success;
    }
    const std::uint8_t* in = bytes.data();
    const std::uint8_t* const end = in + bytes.size();
    std::uint64_t accum = 0;
    unsigned available = 0;
    for (const std::span<std::uint16_t> table : inStoredOrder(tables)) {
        for (std::uint16_t& frequency : table) {
            // A byte is loaded only while 8 bits are free. Until the input ends this leaves at
            // least 57 bits, more than the longest code needs.
            while (available <= 56 && in < end) {
                accum |= std::uint64_t{*in++} << available;
                available += 8;
            }
            const Code code = decodeCode(static_cast<std::uint32_t>(accum));
            // Past the end of the input the missing bits read as zeros and can look like a code,
            // so its length is compared with the bits really left. Entries decoded before a
            // failure stay overwritten.
            if (code.bits > available) return Error::invalidFrequencyTable;
            frequency = static_cast<std::uint16_t>(code.value);
            accum >>= code.bits;
            available -= code.bits;
        }
    }
    // The codes must fill the table bytes up to the last, partly used byte.
    if (in != end || available >= 8) return Error::invalidFrequencyTable;
    return success;
}

std::size_t compactFrequencyBytes(const FrequencyTables& tables) noexcept {
    std::size_t bits = 0;
    for (const std::span<const std::uint16_t> table : inStoredOrder(tables))
        for (const std::uint16_t frequency : table) bits += encodeCode(frequency).bits;
    return (bits + 7) / 8;
}

std::size_t writeCompactFrequencies(const FrequencyTables& tables, std::uint8_t* out) noexcept {
    std::uint8_t* dst = out;
    std::uint64_t accum = 0;
    unsigned pending = 0;
    for (const std::span<const std::uint16_t> table : inStoredOrder(tables)) {
        for (const std::uint16_t frequency : table) {
            const Code code = encodeCode(frequency);
            // At most 7 bits remain from the previous code, so with 14 more the accumulator never
            // holds over 21.
            accum |= std::uint64_t{code.value} << pending;
            pending += code.bits;
            while (pending >= 8) {
                *dst++ = static_cast<std::uint8_t>(accum);
                accum >>= 8;
                pending -= 8;
            }
        }
    }
    if (pending > 0) *dst++ = static_cast<std::uint8_t>(accum);
    return static_cast<std::size_t>(dst - out);
}

} // namespace velmo::lzfse
