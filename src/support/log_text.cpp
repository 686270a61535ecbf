#include "support/log_text.hpp"

#include <cstdint>
#include <utility>

namespace velmo {
namespace {

// The length of the valid UTF-8 sequence that starts `text`, and the code point it encodes; a length
// of zero when the first byte starts no valid sequence (a stray continuation byte, an overlong form,
// a surrogate, a code point past U+10FFFF, a sequence cut short).
struct Decoded {
    std::size_t length;
    char32_t codePoint;
};

Decoded decodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t index) { return std::uint8_t(text[index]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {1, lead};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() < length) return {0, 0};
    for (std::size_t index = 1; index < length; ++index) {
        if ((byte(index) & 0xC0) != 0x80) return {0, 0};
        codePoint = codePoint << 6 | (byte(index) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF) return {0, 0};
    return {length, codePoint};
}

bool needsEscape(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029 ||
           codePoint == U'\\';
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += "0123456789abcdef"[(value >> shift) & 0xF];
}

// The common controls and the backslash by their C names, other ASCII controls as `\x` and two hex
// digits, a code point past ASCII as `\u` and four.
void appendEscape(std::string& out, char32_t codePoint) {
    const std::pair<char32_t, const char*> named[] = {{U'\\', "\\\\"}, {U'\n', "\\n"}, {U'\r', "\\r"}, {U'\t', "\\t"}};
    for (const auto& [character, escape] : named)
        if (codePoint == character) return void(out += escape);
    if (codePoint < 0x80) appendHex(out, "\\x", unsigned(codePoint), 2);
    else appendHex(out, "\\u", unsigned(codePoint), 4);
}

} // namespace

std::string logText(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    while (!message.empty()) {
        const auto [length, codePoint] = decodeUtf8(message);
        if (length == 0) {
            appendHex(out, "\\x", std::uint8_t(message.front()), 2);
            message.remove_prefix(1);
            continue;
        }
        if (needsEscape(codePoint)) appendEscape(out, codePoint);
        else out += message.substr(0, length);
        message.remove_prefix(length);
    }
    return out;
}

} // namespace velmo
