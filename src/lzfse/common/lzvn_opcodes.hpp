#pragma once

// The LZVN opcode families, as the first byte of an opcode selects them.

#include <array>
#include <cstdint>

namespace velmo::lzfse::lzvn {

enum class Opcode : std::uint8_t {
    smallDistance,    // LLMMMDDD + 1 byte: up to 3 literals, match of 3..10, 11-bit distance
    mediumDistance,   // 101LLMMM + 2 bytes: up to 3 literals, match of 3..34, 14-bit distance
    largeDistance,    // LLMMM111 + 2 bytes: up to 3 literals, match of 3..10, 16-bit distance
    previousDistance, // LLMMM110: 1..3 literals, match of 3..10 at the previous distance
    smallMatch,       // 1111MMMM: match of 1..15 at the previous distance
    largeMatch,       // 11110000 + 1 byte: match of 16..271 at the previous distance
    smallLiterals,    // 1110LLLL: 1..15 literals
    largeLiterals,    // 11100000 + 1 byte: 16..271 literals
    nop,              // 0x0e, 0x16
    endOfStream,      // 0x06 + 7 filler bytes
    undefined,
};

constexpr Opcode classify(unsigned byte) {
    if (byte == 0x06) return Opcode::endOfStream;
    if (byte == 0x0e || byte == 0x16) return Opcode::nop;
    if ((byte & 0xc7) == 0x06) return Opcode::undefined; // the remaining L = 0 slots of "110"
    if ((byte & 0xf0) == 0x70 || (byte & 0xf0) == 0xd0) return Opcode::undefined;
    if ((byte & 0xe0) == 0xa0) return Opcode::mediumDistance;
    if (byte == 0xe0) return Opcode::largeLiterals;
    if ((byte & 0xf0) == 0xe0) return Opcode::smallLiterals;
    if (byte == 0xf0) return Opcode::largeMatch;
    if ((byte & 0xf0) == 0xf0) return Opcode::smallMatch;
    if ((byte & 7) == 7) return Opcode::largeDistance;
    if ((byte & 7) == 6) return Opcode::previousDistance;
    return Opcode::smallDistance;
}

constexpr std::array<Opcode, 256> makeOpcodeTable() {
    std::array<Opcode, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) table[byte] = classify(byte);
    return table;
}

inline constexpr std::array<Opcode, 256> opcodeOf = makeOpcodeTable();

inline constexpr std::uint8_t endOfStreamOpcode = 0x06;
inline constexpr std::size_t endOfStreamBytes = 8;
inline constexpr std::uint32_t maxSmallDistance = 1535;
inline constexpr std::uint32_t maxMediumDistance = 16383;
inline constexpr std::uint32_t maxDistance = 65535;

} // namespace velmo::lzfse::lzvn
