#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velmo::platform {

// Letter case in protocol text (schemes, host names, file extensions) is ASCII only, whatever the
// locale: "I" lowers to "i" everywhere, and bytes of UTF-8 stay as they are.
constexpr char asciiLowercase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return asciiLowercase(c); });
    return lower;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLowercase(x) == asciiLowercase(y); });
}

} // namespace velmo::platform
