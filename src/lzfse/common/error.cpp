/*
 * Maps each listed Error to a fixed English phrase. The phrases are string literals, so the
 * returned view needs no owner, stays valid for the whole run and costs no allocation, even when
 * the error described is outOfMemory.
 */
#include "velmo/lzfse/common.hpp"

namespace velmo::lzfse {

std::string_view describe(Error error) noexcept {
    switch (error) {
    case Error::truncated:
        return "stream is truncated";
    case Error::unknownBlockType:
        return "unknown block type";
    case Error::invalidBlockHeader:
        return "block header field out of range";
    case Error::invalidFrequencyTable:
        return "malformed frequency table";
    case Error::invalidBitStream:
        return "malformed entropy-coded bit stream";
    case Error::literalsExhausted:
        return "literal run reaches past the block's literals";
    case Error::invalidMatchDistance:
        return "match distance is zero or reaches before the start of the output";
    case Error::invalidLzvnOpcode:
        return "undefined LZVN opcode";
    case Error::blockSizeMismatch:
        return "block content does not match its declared size";
    case Error::destinationTooSmall:
        return "destination buffer too small";
    case Error::outputLimitExceeded:
        return "stream declares more output than allowed";
    case Error::inputTooLarge:
        return "input too large to encode";
    case Error::outOfMemory:
        return "out of memory";
    }
    // Reached only for a value that no case lists. Because the switch has no default, compilers
    // can warn when a new enumerator lacks its case.
    return "unknown error";
}

} // namespace velmo::lzfse
